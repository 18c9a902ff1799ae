"""The evaluation corpus: keys, certificates, signatures, encrypted data."""

from evalcorpus.runner import family

@family("crypto", ["openssl", "openssh-client", "gnupg", "age", "minisign", "signify-openbsd",
                   "openjdk-17-jdk-headless", "cryptsetup-bin"])
def crypto(f):
    o = "openssl"
    f.sh("%s genrsa -out rsa.key 2048 2>/dev/null && %s ecparam -name prime256v1 -genkey -noout -out ec.key && "
         "%s req -new -x509 -key rsa.key -subj /CN=corpus.example -days 30 -out ca.crt && "
         "%s req -new -key ec.key -subj /CN=leaf.example -out leaf.csr" % (o, o, o, o))
    f.make("pem-key", "openssl-rsa.key", "cp rsa.key openssl-rsa.key", made="openssl genrsa")
    f.make("pem-key", "openssl-ec.pem", "cp ec.key openssl-ec.pem", made="openssl ecparam -genkey")
    f.make("pem-key", "openssl-pkcs8.key", "%s pkcs8 -topk8 -nocrypt -in rsa.key -out openssl-pkcs8.key" % o)
    f.make("pem-key", "openssl-pkcs8-enc.pem", "%s pkcs8 -topk8 -passout pass:pw -in ec.key -out openssl-pkcs8-enc.pem" % o)
    f.make("pem-key", "openssl-ed25519.pem", "%s genpkey -algorithm ed25519 -out openssl-ed25519.pem" % o)
    f.make("pem-key", "openssl-rsa-trad.key", "%s rsa -traditional -in rsa.key -out openssl-rsa-trad.key 2>/dev/null" % o)
    f.make("pem-key", "openssl-dsa.key", "%s dsaparam -genkey -out openssl-dsa.key 1024 2>/dev/null && %s dsa -in openssl-dsa.key -out openssl-dsa.key 2>/dev/null" % (o, o),
           made="openssl dsaparam -genkey")
    f.make("pem-pubkey", "openssl-pub.pem", "%s rsa -in rsa.key -pubout -out openssl-pub.pem 2>/dev/null" % o)
    f.make("pem-pubkey", "openssl-ecpub.pem", "%s ec -in ec.key -pubout -out openssl-ecpub.pem 2>/dev/null" % o)
    f.make("pem-pubkey", "openssl-rsapub.pem", "%s rsa -in rsa.key -RSAPublicKey_out -out openssl-rsapub.pem 2>/dev/null" % o)
    f.make("pem-cert", "openssl-self.crt", "cp ca.crt openssl-self.crt", made="openssl req -x509")
    f.make("pem-cert", "openssl-signed.pem", "%s x509 -req -in leaf.csr -CA ca.crt -CAkey rsa.key -CAcreateserial -days 10 "
           "-out openssl-signed.pem 2>/dev/null" % o)
    f.make("pem-cert", "openssl-text.crt", "%s x509 -in ca.crt -text -out openssl-text.crt" % o, made="openssl x509 -text")
    f.make("pem-cert", "openssl-chain.pem", "%s x509 -in ca.crt -out a.pem && %s req -new -x509 -key ec.key -subj /CN=two -out b.pem && cat a.pem b.pem > openssl-chain.pem" % (o, o),
           made="openssl x509, two certificates")
    f.make("pem-cert", "debian-ca.crt", "cp /etc/ssl/certs/ca-certificates.crt all.crt && awk '/BEGIN/{n++} n==3' all.crt > debian-ca.crt",
           made="a CA certificate of Debian's ca-certificates")
    f.make("pem-csr", "openssl.csr", "cp leaf.csr openssl.csr", made="openssl req -new")
    f.make("pem-csr", "openssl-rsa.csr", "%s req -new -key rsa.key -subj '/CN=r/O=Corpus' -out openssl-rsa.csr" % o)
    f.make("pem-crl", "openssl.crl", "mkdir -p ca && touch ca/index.txt && echo 01 > ca/crlnumber && printf '[ca]\\ndefault_ca=c\\n[c]\\n"
           "database=ca/index.txt\\ncrlnumber=ca/crlnumber\\ndefault_md=sha256\\ndefault_crl_days=30\\n' > ca.cnf && "
           "%s ca -config ca.cnf -gencrl -keyfile rsa.key -cert ca.crt -out openssl.crl 2>/dev/null" % o, made="openssl ca -gencrl")
    f.make("pem-params", "openssl-ecparam.pem", "%s ecparam -name secp384r1 -out openssl-ecparam.pem" % o)
    f.make("pem-params", "openssl-dh.pem", "%s genpkey -genparam -algorithm DH -pkeyopt dh_paramgen_prime_len:512 -out openssl-dh.pem 2>/dev/null" % o)
    f.make("pem-pkcs7", "openssl.p7b", "%s crl2pkcs7 -nocrl -certfile ca.crt -out openssl.p7b" % o)
    f.make("pem-pkcs7", "openssl-cms.pem", "%s cms -sign -in ca.crt -signer ca.crt -inkey rsa.key -outform PEM -out openssl-cms.pem" % o)
    f.make("der-cert", "openssl.cer", "%s x509 -in ca.crt -outform DER -out openssl.cer" % o)
    f.make("der-cert", "openssl-ec.der", "%s x509 -in b.pem -outform DER -out openssl-ec.der" % o)
    f.make("der-key", "openssl-pkcs8.der", "%s pkcs8 -topk8 -nocrypt -in rsa.key -outform DER -out openssl-pkcs8.der" % o)
    f.make("der-key", "openssl-rsa.der", "%s rsa -traditional -in rsa.key -outform DER -out openssl-rsa.der 2>/dev/null" % o)
    f.make("der-csr", "openssl-der.csr", "%s req -in openssl-rsa.csr -outform DER -out openssl-der.csr" % o)
    f.make("der-crl", "openssl-der.crl", "%s crl -in openssl.crl -outform DER -out openssl-der.crl" % o)
    f.make("pkcs12", "openssl.p12", "%s pkcs12 -export -inkey rsa.key -in ca.crt -passout pass:pw -out openssl.p12" % o)
    f.make("pkcs12", "openssl-legacy.pfx", "%s pkcs12 -export -legacy -inkey rsa.key -in ca.crt -passout pass:pw -out openssl-legacy.pfx 2>/dev/null" % o)
    f.make("pkcs12", "keytool.p12", "keytool -genkeypair -alias k -keyalg RSA -keysize 2048 -dname CN=k -storetype PKCS12 -keystore keytool.p12 "
           "-storepass password -keypass password 2>/dev/null", made="keytool -storetype PKCS12")
    f.make("pkcs7-der", "openssl.p7s", "%s smime -sign -in ca.crt -signer ca.crt -inkey rsa.key -outform DER -binary -out openssl.p7s" % o)
    f.make("pkcs7-der", "openssl-der.p7b", "%s crl2pkcs7 -nocrl -certfile ca.crt -outform DER -out openssl-der.p7b" % o)
    f.make("jks", "keytool.jks", "keytool -genkeypair -alias k -keyalg RSA -keysize 2048 -dname CN=k -storetype JKS -keystore keytool.jks "
           "-storepass password -keypass password 2>/dev/null", made="keytool -storetype JKS")
    f.make("jks", "keytool-trust.jks", "keytool -importcert -noprompt -alias ca -file ca.crt -storetype JKS -keystore keytool-trust.jks "
           "-storepass password 2>/dev/null", made="keytool -importcert -storetype JKS")
    for t in ("rsa", "ed25519", "ecdsa"):
        f.sh("ssh-keygen -q -t %s -N '' -C corpus@example -f id_%s" % (t, t))
        f.make("ssh-private", "id_%s.key" % t, "cp id_%s id_%s.key" % (t, t), made="ssh-keygen -t %s" % t)
        f.make("ssh-public", "id_%s.pub" % t, "true", made="ssh-keygen -t %s (public)" % t)
    f.make("ssh-private", "id_rsa-pass.key", "ssh-keygen -q -t rsa -b 1024 -N secret -f id_rsa-pass.key", made="ssh-keygen -N secret")
    f.make("ssh2-public", "rfc4716.pub", "ssh-keygen -e -f id_ed25519.pub > rfc4716.pub", made="ssh-keygen -e")
    gpg = "gpg --homedir %s --batch --quiet --no-tty --pinentry-mode loopback --passphrase ''" % f.path("gnupg")
    f.sh("mkdir -m 700 -p gnupg && %s --quick-gen-key 'Corpus <corpus@example.org>' ed25519 sign never 2>/dev/null && "
         "%s --quick-add-key $(%s --list-keys --with-colons | awk -F: '/^fpr/{print $10; exit}') cv25519 encr never 2>/dev/null"
         % (gpg, gpg, gpg))
    f.make("pgp-key", "gpg-public.gpg", "%s --export corpus@example.org > gpg-public.gpg" % gpg, made="gpg --export")
    f.make("pgp-key", "gpg-secret.gpg", "%s --export-secret-keys corpus@example.org > gpg-secret.gpg" % gpg, made="gpg --export-secret-keys")
    f.make("pgp-key", "debian-archive.gpg", "cp /usr/share/keyrings/debian-archive-bookworm-stable.gpg debian-archive.gpg",
           made="Debian's archive key (gpg --export)")
    f.make("pgp-armor-key", "gpg-public.asc", "%s --armor --export corpus@example.org > gpg-public.asc" % gpg, made="gpg --armor --export")
    f.make("pgp-armor-key", "gpg-secret.asc", "%s --armor --export-secret-keys corpus@example.org > gpg-secret.asc" % gpg,
           made="gpg --armor --export-secret-keys")
    f.sh("cp %s/licence.txt msg.txt" % f.src)
    f.make("pgp-sig", "gpg-detached.sig", "%s --detach-sign -o gpg-detached.sig msg.txt" % gpg, made="gpg --detach-sign")
    f.make("pgp-armor-sig", "gpg-detached.asc", "%s --armor --detach-sign -o gpg-detached.asc msg.txt" % gpg, made="gpg --armor --detach-sign")
    f.make("pgp-clearsigned", "gpg-clearsign.asc", "%s --clearsign -o gpg-clearsign.asc msg.txt" % gpg, made="gpg --clearsign")
    f.make("pgp-msg", "gpg-encrypted.gpg", "%s --trust-model always -r corpus@example.org -e -o gpg-encrypted.gpg msg.txt" % gpg, made="gpg -e")
    f.make("pgp-msg", "gpg-symmetric.gpg", "gpg --homedir gnupg --batch --quiet --pinentry-mode loopback --passphrase pw -c -o gpg-symmetric.gpg msg.txt",
           made="gpg -c")
    f.make("pgp-msg", "gpg-signed.gpg", "%s -s -o gpg-signed.gpg msg.txt" % gpg, made="gpg -s")
    f.make("pgp-armor-msg", "gpg-encrypted.asc", "%s --trust-model always --armor -r corpus@example.org -e -o gpg-encrypted.asc msg.txt" % gpg,
           made="gpg --armor -e")
    f.make("pgp-armor-msg", "gpg-symmetric.asc", "gpg --homedir gnupg --batch --quiet --pinentry-mode loopback --passphrase pw --armor -c "
           "-o gpg-symmetric.asc msg.txt", made="gpg --armor -c")
    f.make("gpg-keybox", "pubring.kbx", "cp gnupg/pubring.kbx pubring.kbx", made="gpg (its keybox)")
    f.make("age", "age.age", "age-keygen -o age.txt 2>/dev/null && age -r $(grep -o 'age1[a-z0-9]*' age.txt) -o age.age msg.txt", made="age -r")
    f.make("age", "age-big.age", "age -r $(grep -o 'age1[a-z0-9]*' age.txt) -o age-big.age %s/book.txt" % f.src, made="age -r")
    f.make("age-armor", "age-armor.age", "age -a -r $(grep -o 'age1[a-z0-9]*' age.txt) -o age-armor.age msg.txt", made="age -a -r")
    f.make("openssl-enc", "openssl-aes.enc", "%s enc -aes-256-cbc -pbkdf2 -salt -pass pass:pw -in msg.txt -out openssl-aes.enc" % o)
    f.make("openssl-enc", "openssl-chacha.bin", "%s enc -chacha20 -pbkdf2 -pass pass:pw -in %s/book.txt -out openssl-chacha.bin" % (o, f.src))
    f.make("minisign-sig", "msg.txt.minisig", "minisign -G -W -p m.pub -s m.key >/dev/null && minisign -S -s m.key -m msg.txt >/dev/null",
           made="minisign -S")
    f.make("signify-sig", "msg.sig", "signify-openbsd -G -n -p s.pub -s s.sec && signify-openbsd -S -s s.sec -m msg.txt -x msg.sig",
           made="signify -S")
    f.make("luks", "luks2.img", "truncate -s 3M luks2.img && printf pw | cryptsetup luksFormat -q --type luks2 --pbkdf pbkdf2 --luks2-metadata-size 16k --luks2-keyslots-size 1m "
           "--pbkdf-force-iterations 1000 luks2.img -", made="cryptsetup luksFormat --type luks2")
    f.make("luks", "luks1.img", "truncate -s 4M luks1.img && printf pw | cryptsetup luksFormat -q --type luks1 --iter-time 1 luks1.img -",
           made="cryptsetup luksFormat --type luks1")
