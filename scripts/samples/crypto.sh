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

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need openssl openssl
need ssh-keygen openssh-client
need puttygen putty-tools
need gpg gnupg
need keytool default-jre-headless
need age age
need ktutil krb5-user
need openvpn openvpn
need minisign minisign
need signify-openbsd signify-openbsd
need scrypt scrypt
need mcrypt mcrypt
py=/usr/bin/python3

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"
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
o x509 -in cert.pem -text -out "$out/sample-cert-text.crt"
add sample-cert-text.crt CRT "X.509 certificate (PEM, with text dump)" - "openssl x509 -text"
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

o crl -in "$out/sample.crl" -outform DER -out "$out/sample-der.crl"
add sample-der.crl CRL "X.509 certificate revocation list (DER)" - "openssl crl -outform DER"
o cms -sign -in msg.txt -signer cert.pem -inkey rsa.key -outform PEM -out "$out/sample-cms.pem"
add sample-cms.pem PEM "CMS signed message (PEM)" PEM "openssl cms -sign -outform PEM"
o dsaparam -out "$out/sample-dsaparam.pem" 1024
add sample-dsaparam.pem PEM "DSA parameters (PEM)" PEM "openssl dsaparam"
# OCSP: a request for serial 1, answered from the CA's index by the CA.
o ocsp -issuer cert.pem -serial 1 -no_nonce -reqout ocsp-req.der
printf 'V\t330101000000Z\t\t01\tunknown\t/CN=sample\n' >ca/index.txt
o ocsp -index ca/index.txt -rsigner cert.pem -rkey rsa.key -CA cert.pem -reqin ocsp-req.der -ndays 1 -respout "$out/sample-ocsp.der"
add sample-ocsp.der DER "OCSP response (DER)" - "openssl ocsp -index -reqin -respout"
# Time-stamp authority: a certificate for time stamping, a query, a reply.
o req -new -x509 -key rsa.key -subj /CN=sample-tsa -days 3650 -addext 'extendedKeyUsage=critical,timeStamping' -out tsa.pem
echo 01 >tsaserial
cat >tsa.cnf <<'EOT'
[tsa]
default_tsa = tsa0
[tsa0]
serial = tsaserial
signer_cert = tsa.pem
signer_key = rsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
ess_cert_id_alg = sha256
EOT
o ts -query -data msg.txt -sha256 -cert -no_nonce -out ts.tsq
o ts -reply -config tsa.cnf -queryfile ts.tsq -out "$out/sample.tsr"
add sample.tsr TSR "RFC 3161 time-stamp response (DER)" - "openssl ts -reply"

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

ssh-keygen -q -Y sign -f id_ed25519 -n file msg.txt && cp msg.txt.sig "$out/sample-sshsig.sig"
add sample-sshsig.sig SIG "OpenSSH signature (SSHSIG)" PEM "ssh-keygen -Y sign"
ssh-keygen -q -k -f "$out/sample.krl" -z 1 id_rsa.pub
add sample.krl KRL "OpenSSH key revocation list" - "ssh-keygen -k"
printf 'example.org %s\n' "$(cut -d' ' -f1,2 id_ed25519.pub)" >known_hosts
ssh-keygen -q -H -f known_hosts >/dev/null 2>&1
cp known_hosts "$out/sample.known_hosts"
add sample.known_hosts KNOWN_HOSTS "OpenSSH known hosts (hashed)" - "ssh-keygen -H"
puttygen -q -t rsa1 -b 2048 -C sample -o "$out/sample-ssh1.key" --new-passphrase /dev/null
add sample-ssh1.key KEY "SSH-1 RSA private key" - "puttygen -t rsa1"
puttygen -q id_rsa -O private-sshcom -o "$out/sample-sshcom.key" --new-passphrase /dev/null
add sample-sshcom.key KEY "SSH2 private key (ssh.com)" - "puttygen -O private-sshcom"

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
g -o "$out/sample-armored-file.asc" --enarmor msg.txt
add sample-armored-file.asc ASC "OpenPGP armored file" PEM "gpg --enarmor"
cp "$GNUPGHOME/trustdb.gpg" "$out/sample-trustdb.gpg"
add sample-trustdb.gpg GPG "GnuPG trust database" - "gpg (trustdb.gpg of the key ring above)"
cp "$(ls "$GNUPGHOME"/private-keys-v1.d/*.key | head -1)" "$out/sample-agent.key"
add sample-agent.key KEY "GnuPG agent private key" - "gpg --quick-gen-key (a file of private-keys-v1.d)"
gpgconf --kill gpg-agent 2>/dev/null || true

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

minisign -G -W -p mini.pub -s mini.key >/dev/null
cp mini.pub "$out/sample-minisign.pub" && cp mini.key "$out/sample-minisign.key"
add sample-minisign.pub PUB "minisign public key" - "minisign -G"
add sample-minisign.key KEY "minisign secret key" - "minisign -G -W"
minisign -S -s mini.key -m msg.txt -x "$out/sample.minisig" </dev/null >/dev/null
add sample.minisig MINISIG "minisign signature" - "minisign -S"
signify-openbsd -G -n -c sample -p sample.pub -s sample.sec
cp sample.pub "$out/sample-signify.pub" && cp sample.sec "$out/sample-signify.sec"
add sample-signify.pub PUB "signify public key" - "signify-openbsd -G"
add sample-signify.sec SEC "signify secret key" - "signify-openbsd -G -n"
signify-openbsd -S -s sample.sec -m msg.txt -x "$out/sample-signify.sig"
add sample-signify.sig SIG "signify signature" - "signify-openbsd -S"
printf 'sample' >passphrase
scrypt enc -t 0.1 --passphrase file:passphrase msg.txt "$out/sample.scrypt"
add sample.scrypt SCRYPT "scrypt encrypted file" - "scrypt enc"
mcrypt -q -k samplekey <msg.txt >"$out/sample.nc" 2>/dev/null
add sample.nc NC "mcrypt encrypted file" - "mcrypt -k"
# Formats no Debian tool writes, from their public layouts. Keys, salts and
# cipher texts are filler bytes derived from a counter: nothing here
# decrypts to anything.
"$py" - "$out" "$out/sample-cert.der" <<'PYEOF'
import hashlib, json, struct, sys
d, der = sys.argv[1], open(sys.argv[2], 'rb').read()
def fill(n, seed=b'sample'):
    out, i = b'', 0
    while len(out) < n:
        out += hashlib.sha256(seed + i.to_bytes(4, 'big')).digest()
        i += 1
    return out[:n]
def write(name, data):
    open(d + '/' + name, 'wb').write(data)
be32 = lambda v: struct.pack('>I', v)
le32 = lambda v: struct.pack('<I', v)

# Kerberos credential cache, version 4: header (KDC time offset tag), the
# default principal, one credential for the realm's ticket-granting service.
def princ(realm, *names):
    return be32(1) + be32(len(names)) + be32(len(realm)) + realm + b''.join(be32(len(n)) + n for n in names)
me, tgs = princ(b'EXAMPLE.ORG', b'sample'), princ(b'EXAMPLE.ORG', b'krbtgt', b'EXAMPLE.ORG')
cred = me + tgs + struct.pack('>H', 18) + be32(32) + fill(32, b'key')
cred += be32(1700000000) * 2 + be32(1700036000) + be32(1700604800) + b'\x00' + be32(0x50e10000)
cred += be32(0) + be32(0) + be32(64) + fill(64, b'ticket') + be32(0)
write('sample.ccache', b'\x05\x04' + struct.pack('>HHH', 12, 1, 8) + bytes(8) + me + cred)

# Serialized certificate store: version 0, "CERT", then elements (id,
# encoding, length, data): the SHA-1 hash property, the certificate, the end.
def element(eid, data, enc=1):
    return le32(eid) + le32(enc) + le32(len(data)) + data
write('sample.sst', le32(0) + b'CERT' + element(3, hashlib.sha1(der).digest()) + element(0x20, der) + bytes(12))

# macOS keychain: the header (magic, version 1.0, header size, schema
# offset, auth offset) and an empty schema (size, no tables).
write('sample.keychain', b'kych' + be32(0x10000) + be32(16) + be32(20) + be32(0) + be32(8) + be32(0))

# KDE wallet: magic, version 0.1, cipher Blowfish (0), hash PBKDF2-SHA512
# (2), the folder-hash count (none), then the encrypted blob.
write('sample.kwl', b'KWALLET\n\r\0\r\n' + bytes([0, 1, 0, 2]) + be32(0) + fill(64, b'blob'))

# GNOME keyring: magic, version 0.0, AES, MD5, the name, times, flags, lock
# timeout, hash iterations and salt, reserved words, no items, then the
# encrypted part (16-byte blocks).
name = b'login'
kr = b'GnomeKeyring\n\r\0\n' + bytes(4) + be32(len(name)) + name
kr += struct.pack('>QQ', 1700000000, 1700000000) + be32(0) + be32(0) + be32(1953) + fill(8, b'salt')
kr += bytes(16) + be32(0) + be32(32) + fill(32, b'items')
write('sample.keyring', kr)

# Password Safe 3: tag, salt, iterations, stretched key hash, the four
# encrypted key blocks and the IV, records in 16-byte blocks, the EOF
# marker, the HMAC.
ps = b'PWS3' + fill(32, b'salt') + le32(2048) + fill(32, b'hp') + fill(64, b'b1b4') + fill(16, b'iv')
ps += fill(64, b'records') + b'PWS3-EOFPWS3-EOF' + fill(32, b'hmac')
write('sample.psafe3', ps)

# Web3 secret storage, version 3 (scrypt, AES-128-CTR).
ks = {'address': fill(20, b'addr').hex(), 'crypto': {
        'cipher': 'aes-128-ctr', 'ciphertext': fill(32, b'ct').hex(),
        'cipherparams': {'iv': fill(16, b'iv').hex()}, 'kdf': 'scrypt',
        'kdfparams': {'dklen': 32, 'n': 262144, 'p': 1, 'r': 8, 'salt': fill(32, b'salt').hex()},
        'mac': fill(32, b'mac').hex()},
      'id': '3198bc9c-6672-5ab3-d995-4942343ae5b6', 'version': 3}
write('sample-keystore.json', json.dumps(ks).encode())

# AES Crypt 2: "AES", version 2, reserved, extensions (a CREATED_BY one and
# the 128-byte blank one), their end, IV, encrypted IV and key, HMAC, the
# cipher text, the length of its last block, the HMAC.
ext = b'CREATED_BY\0sample 1.0'
ac = b'AES\x02\x00' + struct.pack('>H', len(ext)) + ext + struct.pack('>H', 128) + bytes(128) + b'\0\0'
ac += fill(16, b'iv') + fill(48, b'ivkey') + fill(32, b'hmac1') + fill(32, b'ct') + b'\x0b' + fill(32, b'hmac2')
write('sample.aes', ac)

# Ansible Vault 1.1: the header line, then the hex of "salt\nhmac\ncipher
# text" (each hexlified) in lines of 80.
body = (fill(32, b'salt').hex() + '\n' + fill(32, b'hmac').hex() + '\n' + fill(48, b'ct').hex()).encode().hex()
write('sample-vault.yml', ('$ANSIBLE_VAULT;1.1;AES256\n' + '\n'.join(body[i:i + 80] for i in range(0, len(body), 80)) + '\n').encode())

# Encrypted disk image, version 2: signature, version, IV size, the
# encryption mode fields, key size, the UUID, block size, data size and
# offset, then the key blobs area and the encrypted data.
hd = b'encrcdsa' + be32(2) + be32(16) + be32(5) + be32(0x80000001) + be32(128) + be32(0) + be32(0x80000001)
hd += fill(16, b'uuid') + be32(512) + struct.pack('>QQ', 4096, 4096) + be32(1)
write('sample-encrypted.dmg', hd.ljust(4096, b'\0') + fill(4096, b'data'))

PYEOF
add sample.ccache CCACHE "Kerberos credential cache" - "python3: version 4 cache with one credential (layout; a real one needs a KDC)"
add sample.sst SST "Microsoft serialized certificate store" - "python3: store header, hash property, the certificate above"
add sample.keychain KEYCHAIN "macOS keychain" - "python3: keychain header and empty schema"
add sample.kwl KWL "KDE wallet" - "python3: wallet header (magic, version, cipher, hash) and filler"
add sample.keyring KEYRING "GNOME keyring" - "python3: keyring header with no items"
add sample.psafe3 PSAFE3 "Password Safe 3 database" - "python3: header, filler records, EOF marker"
add sample-keystore.json JSON "Ethereum key store (Web3 secret storage v3)" - "python3: the JSON layout with filler values"
add sample.aes AES "AES Crypt file (version 2)" - "python3: header, extensions, filler cipher text"
add sample-vault.yml YML "Ansible Vault 1.1 file" - "python3: header line and hex body of filler"
add sample-encrypted.dmg DMG "Apple encrypted disk image (version 2)" - "python3: encrcdsa header and filler"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
