#!/usr/bin/env bash
# Samples of the crypto family: X.509 certificates, requests, CRLs and keys
# in PEM and DER, PKCS#7 and PKCS#12, OpenSSH and PuTTY keys, OpenPGP
# armored and binary packets, keyrings and key stores, encrypted files.
# Called by scripts/make-samples with SAMPLES_OUT set.
#
# Keys are generated afresh on every run, so these samples change with each
# regeneration; nothing in them is secret or used anywhere.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
need openssl openssl
need ssh-keygen openssh-client
need puttygen putty-tools
need gpg gnupg
need keytool default-jre-headless
need age age
need ktutil krb5-user
need openvpn openvpn

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest=$work/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }
o() { openssl "$@" 2>/dev/null; }

# --- X.509 and PKCS ------------------------------------------------------------
o genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out rsa.key
o req -new -x509 -key rsa.key -subj /CN=sample -days 3650 -out cert.pem
o req -new -key rsa.key -subj /CN=sample -out req.pem
cp cert.pem "$out/sample-cert.pem"
add sample-cert.pem CRT "X.509 certificate (PEM)" PEM "openssl req -x509"
o x509 -in cert.pem -outform DER -out "$out/sample-cert.der"
add sample-cert.der CER "X.509 certificate (DER)" - "openssl x509 -outform DER"
o x509 -in cert.pem -trustout -addtrust serverAuth -out "$out/sample-trusted.pem"
add sample-trusted.pem CRT "X.509 trusted certificate (PEM)" PEM "openssl x509 -trustout"
cp req.pem "$out/sample-req.csr"
add sample-req.csr CSR "PKCS#10 certificate request (PEM)" PEM "openssl req -new"
o req -in req.pem -outform DER -out "$out/sample-req-der.csr"
add sample-req-der.csr CSR "PKCS#10 certificate request (DER)" - "openssl req -outform DER"
cp rsa.key "$out/sample-pkcs8.key"
add sample-pkcs8.key KEY "PKCS#8 private key (PEM)" PEM "openssl genpkey -algorithm RSA"
o pkcs8 -topk8 -in rsa.key -v2 aes-128-cbc -passout pass:sample -out "$out/sample-pkcs8-enc.key"
add sample-pkcs8-enc.key KEY "PKCS#8 encrypted private key (PEM)" PEM "openssl pkcs8 -topk8 -v2 aes-128-cbc"
o pkcs8 -topk8 -nocrypt -in rsa.key -outform DER -out "$out/sample-pkcs8-der.key"
add sample-pkcs8-der.key KEY "PKCS#8 private key (DER)" - "openssl pkcs8 -topk8 -nocrypt -outform DER"
o rsa -in rsa.key -traditional -out "$out/sample-rsa.key"
add sample-rsa.key KEY "RSA private key (PKCS#1, PEM)" PEM "openssl rsa -traditional"
o rsa -in rsa.key -traditional -outform DER -out "$out/sample-rsa-der.key"
add sample-rsa-der.key KEY "RSA private key (PKCS#1, DER)" - "openssl rsa -traditional -outform DER"
o pkey -in rsa.key -pubout -out "$out/sample-pub.pem"
add sample-pub.pem PEM "Public key (SubjectPublicKeyInfo, PEM)" - "openssl pkey -pubout"
o rsa -in rsa.key -RSAPublicKey_out -out "$out/sample-rsapub.pem"
add sample-rsapub.pem PEM "RSA public key (PKCS#1, PEM)" - "openssl rsa -RSAPublicKey_out"
o ecparam -name prime256v1 -genkey -noout -out "$out/sample-ec.key"
add sample-ec.key KEY "EC private key (PEM)" PEM "openssl ecparam -genkey -noout"
o ecparam -name prime256v1 -out "$out/sample-ecparam.pem"
add sample-ecparam.pem PEM "EC parameters (PEM)" - "openssl ecparam"
o dsaparam -genkey -noout -out dsa.pem 1024 || o dsaparam -genkey -out dsa.pem 1024
o dsa -in dsa.pem -out "$out/sample-dsa.key"
add sample-dsa.key KEY "DSA private key (PEM)" PEM "openssl dsaparam -genkey, openssl dsa"
o genpkey -genparam -algorithm DH -pkeyopt group:ffdhe2048 -out "$out/sample-dhparam.pem"
add sample-dhparam.pem PEM "Diffie-Hellman parameters (PEM)" - "openssl genpkey -genparam -algorithm DH (ffdhe2048)"
# A CRL needs a (tiny) certificate authority.
mkdir ca && : >ca/index.txt && echo 01 >ca/crlnumber
cat >ca.cnf <<'EOF'
[ca]
default_ca = ca0
[ca0]
database = ca/index.txt
crlnumber = ca/crlnumber
default_md = sha256
default_crl_days = 30
EOF
o ca -config ca.cnf -gencrl -keyfile rsa.key -cert cert.pem -out "$out/sample.crl"
add sample.crl CRL "X.509 certificate revocation list (PEM)" PEM "openssl ca -gencrl"
o crl2pkcs7 -nocrl -certfile cert.pem -out "$out/sample.p7b"
add sample.p7b P7B "PKCS#7 certificates (PEM)" PEM "openssl crl2pkcs7"
o crl2pkcs7 -nocrl -certfile cert.pem -outform DER -out "$out/sample-der.p7b"
add sample-der.p7b P7B "PKCS#7 signed data (DER)" - "openssl crl2pkcs7 -outform DER"
o pkcs12 -export -inkey rsa.key -in cert.pem -passout pass:sample -out "$out/sample.p12"
add sample.p12 P12 "PKCS#12 key store" - "openssl pkcs12 -export"
# Windows CryptoAPI key formats.
o rsa -in rsa.key -outform PVK -pvk-none -out "$out/sample.pvk"
add sample.pvk PVK "Microsoft PVK private key" - "openssl rsa -outform PVK -pvk-none"
o rsa -in rsa.key -outform MSBLOB -out "$out/sample-private.blob"
add sample-private.blob BLOB "Microsoft CryptoAPI RSA private key blob" - "openssl rsa -outform MSBLOB"
o rsa -in rsa.key -pubout -outform MSBLOB -out "$out/sample-public.blob"
add sample-public.blob BLOB "Microsoft CryptoAPI RSA public key blob" - "openssl rsa -pubout -outform MSBLOB"
printf 'a secret message\n' >msg.txt
# (With a salt given by -S, OpenSSL 3 leaves the "Salted__" header out.)
o enc -aes-256-cbc -pbkdf2 -pass pass:sample -in msg.txt -out "$out/sample-salted.enc"
add sample-salted.enc ENC "OpenSSL salted encrypted data" - "openssl enc -aes-256-cbc -pbkdf2"

# --- SSH and PuTTY -------------------------------------------------------------
ssh-keygen -q -t ed25519 -N '' -C sample -f id_ed25519
ssh-keygen -q -t rsa -b 2048 -N '' -C sample -f id_rsa
ssh-keygen -q -t ecdsa -b 256 -N '' -C sample -f id_ecdsa
cp id_ed25519 "$out/sample-openssh.key"
add sample-openssh.key KEY "OpenSSH private key" PEM "ssh-keygen -t ed25519"
cp id_ed25519.pub "$out/sample-ed25519.pub"
add sample-ed25519.pub PUB "OpenSSH Ed25519 public key" - "ssh-keygen -t ed25519"
cp id_rsa.pub "$out/sample-rsa.pub"
add sample-rsa.pub PUB "OpenSSH RSA public key" - "ssh-keygen -t rsa"
cp id_ecdsa.pub "$out/sample-ecdsa.pub"
add sample-ecdsa.pub PUB "OpenSSH ECDSA public key" - "ssh-keygen -t ecdsa"
ssh-keygen -q -s id_ed25519 -I sample -n sample -V 20230101:20330101 id_rsa.pub
cp id_rsa-cert.pub "$out/sample-rsa-cert.pub"
add sample-rsa-cert.pub PUB "OpenSSH RSA certificate" - "ssh-keygen -s (certificate of an RSA key)"
ssh-keygen -e -f id_ed25519.pub >"$out/sample-ssh2.pub"
add sample-ssh2.pub PUB "SSH2 public key (RFC 4716)" - "ssh-keygen -e"
puttygen id_rsa -O private -o "$out/sample.ppk" --new-passphrase /dev/null 2>/dev/null ||
  puttygen id_rsa -O private -o "$out/sample.ppk"
add sample.ppk PPK "PuTTY private key" - "puttygen -O private"

# --- OpenPGP -----------------------------------------------------------------------
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
g() { gpg -q --batch --yes --pinentry-mode loopback --passphrase '' "$@" 2>/dev/null; }
g --quick-gen-key 'Sample <sample@example.org>' ed25519 sign 2030-01-01
fpr=$(gpg --list-keys --with-colons 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }')
g --quick-add-key "$fpr" cv25519 encr 2030-01-01
g -o "$out/sample-pub.gpg" --export
add sample-pub.gpg GPG "OpenPGP public key (binary)" - "gpg --export"
g -o "$out/sample-pub.asc" --armor --export
add sample-pub.asc ASC "OpenPGP public key block (armored)" PEM "gpg --armor --export"
g -o "$out/sample-sec.gpg" --export-secret-keys
add sample-sec.gpg GPG "OpenPGP secret key (binary)" - "gpg --export-secret-keys"
g -o "$out/sample-sec.asc" --armor --export-secret-keys
add sample-sec.asc ASC "OpenPGP private key block (armored)" PEM "gpg --armor --export-secret-keys"
g -o "$out/sample-msg.sig" --detach-sign msg.txt
add sample-msg.sig SIG "OpenPGP signature (binary)" - "gpg --detach-sign"
g -o "$out/sample-msg-sig.asc" --armor --detach-sign msg.txt
add sample-msg-sig.asc ASC "OpenPGP signature (armored)" PEM "gpg --armor --detach-sign"
g -o "$out/sample-msg-clear.asc" --clearsign msg.txt
add sample-msg-clear.asc ASC "OpenPGP clear-signed message" PEM "gpg --clearsign"
g -o "$out/sample-msg.gpg" -r sample@example.org --encrypt msg.txt
add sample-msg.gpg GPG "OpenPGP message encrypted to a public key (binary)" - "gpg --encrypt"
g -o "$out/sample-msg.asc" --armor -r sample@example.org --encrypt msg.txt
add sample-msg.asc ASC "OpenPGP message (armored)" PEM "gpg --armor --encrypt"
gpg -q --batch --yes --pinentry-mode loopback --passphrase sample -o "$out/sample-msg-sym.gpg" -c msg.txt 2>/dev/null
add sample-msg-sym.gpg GPG "OpenPGP message encrypted with a passphrase (binary)" - "gpg -c"
g -o "$out/sample-msg-signed.gpg" --sign msg.txt
add sample-msg-signed.gpg GPG "OpenPGP signed message (compressed data)" - "gpg --sign"
cp "$GNUPGHOME/pubring.kbx" "$out/sample.kbx"
add sample.kbx KBX "GnuPG keybox" - "gpg keyring (pubring.kbx)"

# --- Key stores and other encrypted files --------------------------------------
for t in JKS JCEKS; do
  keytool -genkeypair -storetype $t -keystore "sample.${t,,}" -storepass sample -keypass sample \
    -alias sample -keyalg EC -groupname secp256r1 -dname CN=sample -validity 3650 >/dev/null 2>&1
  cp "sample.${t,,}" "$out/"
  add "sample.${t,,}" "$t" "Java $t key store" - "keytool -genkeypair -storetype $t"
done
age-keygen -o age.key 2>/dev/null
age -r "$(age-keygen -y age.key)" -o "$out/sample.age" msg.txt
add sample.age AGE "age encrypted file" - "age -r"
age -a -r "$(age-keygen -y age.key)" -o "$out/sample-armored.age" msg.txt
add sample-armored.age AGE "age encrypted file (armored)" PEM "age -a -r"
rm -f "$out/sample.keytab"
printf 'addent -password -p sample@EXAMPLE.ORG -k 1 -e aes256-cts-hmac-sha1-96 -s EXAMPLE.ORGsample\nsample\nwkt %s\nq\n' \
  "$out/sample.keytab" | ktutil >/dev/null 2>&1
add sample.keytab KEYTAB "Kerberos keytab" - "ktutil addent, wkt"
openvpn --genkey secret "$out/sample-openvpn.key" >/dev/null 2>&1
add sample-openvpn.key KEY "OpenVPN static key" - "openvpn --genkey secret"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
