/*
 * Makes the service's TLS identity or reloads the one kept on disk. LoadOrCreateCertificate()
 * holds a lock file while it reads both PEM files, or generates and writes them when either is
 * absent, and then writes the fingerprint. MakeSelfSignedCertificate() shares the generation step
 * but leaves the disk alone. Require() turns a failed step into a CertificateError that names it.
 */
#include "service/certificate.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <optional>

#include "base/error.h"

namespace vintra::service {

namespace {

constexpr char kCertificateFile[] = "certificate.pem";
constexpr char kKeyFile[] = "private-key.pem";
constexpr char kFingerprintFile[] = "certificate.sha256";
constexpr char kLockFile[] = "certificate.lock";
// In OpenSSL's extension syntax. A client that checks names must connect by one of these two, and
// a change here does not reach a certificate already kept in a data folder.
constexpr char kNames[] = "IP:127.0.0.1,DNS:localhost";
constexpr long kOneHour = 60 * 60;
// 315,360,000 seconds, which also fits a 32-bit long; leap days are not counted.
constexpr long kTenYears = 10L * 365 * 24 * kOneHour;  // pinned, so it need not expire soon

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

void Require(bool ok, const char* step) {
  if (!ok) {
    throw CertificateError(
        QStringLiteral("The service certificate failed at %1").arg(QLatin1String(step)));
  }
}

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate stands as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Require(extension != nullptr, "an extension");
  const int added = X509_add_ext(certificate, extension, -1);
  // X509_add_ext() stores a copy, so the extension is freed here in either case, and before
  // Require() can throw past it.
  X509_EXTENSION_free(extension);
  Require(added == 1, "adding an extension");
}

void SetRandomSerial(X509* certificate) {
  unsigned char serial[16];
  Require(RAND_bytes(serial, sizeof serial) == 1, "the serial number");
  // A first byte of 0xf3 becomes 0x73, so the DER integer needs no extra zero byte in front and
  // stays within 16 bytes.
  serial[0] &= 0x7f;  // positive
  std::unique_ptr<BIGNUM, decltype(&BN_free)> number(BN_bin2bn(serial, sizeof serial, nullptr),
                                                     BN_free);
  // X509_get_serialNumber() returns the certificate's own field, so the number is written in place
  // and needs no separate set call.
  Require(number != nullptr &&
              BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate)) != nullptr,
          "the serial number");
}

ServiceCertificate MakeCertificate() {
  ServiceCertificate made;
  made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Require(made.key != nullptr, "the key");
  made.certificate.reset(X509_new());
  X509* certificate = made.certificate.get();
  Require(certificate != nullptr, "the certificate");
  Require(X509_set_version(certificate, X509_VERSION_3) == 1, "the version");
  SetRandomSerial(certificate);
  // Starting an hour in the past lets a client whose clock runs slightly behind accept a new
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -kOneHour);
  X509_gmtime_adj(X509_getm_notAfter(certificate), kTenYears);
  // This name belongs to the certificate: entries added to it take effect directly, and it must
  // not be freed.
  X509_NAME* name = X509_get_subject_name(certificate);
  Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("vintra-service"), -1,
                                     -1, 0) == 1,
          "the name");
  Require(X509_set_issuer_name(certificate, name) == 1, "the issuer");
  AddExtension(certificate, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(certificate, NID_subject_alt_name, kNames);
  Require(X509_set_pubkey(certificate, made.key.get()) == 1, "the public key");
  // Signing comes last because the signature covers the fields set above. X509_sign() returns the
  // signature's size, hence the test for more than 0.
  Require(X509_sign(certificate, made.key.get(), EVP_sha256()) > 0, "the signature");
  return made;
}

// The callback must return 1 on success, as OpenSSL's PEM writers do. The data pointer leads into
// the BIO's own buffer, so the bytes are copied out before the BIO is freed.
QByteArray Pem(const std::function<int(BIO*)>& write) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  Require(bio != nullptr && write(bio.get()) == 1, "writing PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

void WriteFile(const QString& path, const QByteArray& content, QFileDevice::Permissions mode) {
  QFile file(path);
  // The mode given to open() applies only to a file it creates; setPermissions() covers one that
  // already exists. Both come before the write, so the content arrives under the final mode.
  // flush() brings out write errors, such as a full disk, that buffering would hide.
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate, mode) &&
              file.setPermissions(mode) && file.write(content) == content.size() && file.flush(),
          "writing a file");
}

// Empty only when the file does not exist. One that exists but cannot be opened raises, so it is
// not mistaken for a missing file and replaced.
std::optional<QByteArray> ReadFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  Require(file.open(QIODevice::ReadOnly), "reading a file");
  return file.readAll();
}

// The BIO reads straight from the array without copying it, so the bytes must outlive it.
Bio MemoryBio(const QByteArray& bytes) {
  Bio bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())), BIO_free);
  Require(bio != nullptr, "reading PEM");
  return bio;
}

// The 32 bytes of the digest become 64 hexadecimal digits.
QString Sha256(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Require(X509_digest(certificate, EVP_sha256(), digest, &length) == 1, "the fingerprint");
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

// An exclusive lock on a file of the data folder for as long as the object lives, so that service
// processes starting together on one data folder make one certificate between them and each
// reads it whole. The system drops the lock with the process, however that ends.
class FolderLock {
 public:
  // O_CLOEXEC keeps the descriptor, and the lock with it, from passing to a program this process
  // executes.
  explicit FolderLock(const QString& path)
      : descriptor_(open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    Require(descriptor_ >= 0, "opening the data folder's lock");
    // Waits until another holder lets go, and starts again when a signal interrupts the wait. On
    // other errors the descriptor is closed by hand, because a constructor that throws never gets
    // its destructor run.
    while (flock(descriptor_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      close(descriptor_);
      Require(false, "locking the data folder");
    }
  }
  ~FolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  // A copy would close the same descriptor a second time.
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  const int descriptor_;
};

}  // namespace

ServiceCertificate MakeSelfSignedCertificate() {
  ServiceCertificate made = MakeCertificate();
  made.sha256 = Sha256(made.certificate.get());
  return made;
}

ServiceCertificate LoadOrCreateCertificate(const QString& dataFolder) {
  const QDir folder(dataFolder);
  const QString certificatePath = folder.filePath(QLatin1String(kCertificateFile));
  const QString keyPath = folder.filePath(QLatin1String(kKeyFile));
  // Taken before the first read and held until return, so a process that waited here finds both
  // files finished.
  const FolderLock lock(folder.filePath(QLatin1String(kLockFile)));
  const std::optional<QByteArray> certificatePem = ReadFile(certificatePath);
  const std::optional<QByteArray> keyPem = ReadFile(keyPath);

  ServiceCertificate result;
  // The two files are useful only as a pair, so if one is missing both are made anew and the
  // remaining one is overwritten. Files that are present but unparsable raise instead.
  if (certificatePem && keyPem) {
    result.certificate.reset(
        PEM_read_bio_X509(MemoryBio(*certificatePem).get(), nullptr, nullptr, nullptr));
    result.key.reset(PEM_read_bio_PrivateKey(MemoryBio(*keyPem).get(), nullptr, nullptr, nullptr));
    Require(result.certificate != nullptr && result.key != nullptr, "reading the kept files");
  } else {
    result = MakeCertificate();
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EVP_PKEY* key = result.key.get();
    X509* certificate = result.certificate.get();
    // No cipher or password is passed, so the PEM holds the key in the clear and the file's mode
    // decides who can read it.
    WriteFile(keyPath, Pem([key](BIO* bio) {
                return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
              }),
              ownerOnly);
    WriteFile(certificatePath,
              Pem([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); }),
              ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  result.sha256 = Sha256(result.certificate.get());
  // Written on reloads too, so the file follows the certificate in use. The newline goes only into
  // the file, not into the returned fingerprint.
  WriteFile(folder.filePath(QLatin1String(kFingerprintFile)), (result.sha256 + '\n').toLatin1(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                QFileDevice::ReadOther);
  return result;
}

}  // namespace vintra::service
