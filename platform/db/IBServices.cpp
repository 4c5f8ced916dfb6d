#include "platform/db/IBServices.h"

#include <firebird/Interface.h>

#include "platform/db/FbApi.h"
#include "platform/db/SharedEngine.h"

using namespace Firebird;

namespace db {

namespace {

struct XpbGuard {
    IXpbBuilder* b;
    ~XpbGuard() {
        if (b) b->dispose();
    }
};

struct ServiceGuard {
    IService* s = nullptr;
    ~ServiceGuard() {
        if (!s) return;
        fb::Status st;
        s->detach(st.w());
        if (st.Failed()) s->release();
    }
};

IXpbBuilder* NewBuilder(unsigned kind) {
    fb::Status st;
    IXpbBuilder* b = fb::Util()->getXpbBuilder(st.w(), kind, nullptr, 0);
    st.Check();
    return b;
}

uint16_t ReadLength(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string TIBBackupService::ServiceName() const {
    return ServerName.empty() ? std::string("service_mgr") : ServerName + ":service_mgr";
}

void TIBBackupService::Execute() {
    started_ = false;
    if (DatabaseName.empty()) throw EDatabaseError("Banco de dados não informado para o backup");
    if (BackupFiles.empty()) throw EDatabaseError("Arquivo de backup não informado");

    // The embedded engine reads a local file only beside engines that share
    // its locks (TTravaArquivoBanco), as a connection does.
    std::unique_ptr<TTravaArquivoBanco> trava;
    if (ServerName.empty() && DatabaseName.front() == '/') {
        PrepararTravasDoArquivo(DatabaseName);
        trava = TTravaArquivoBanco::Tomar(DatabaseName);
    }

    fb::Status st;
    XpbGuard attach{NewBuilder(IXpbBuilder::SPB_ATTACH)};
    if (!UserName.empty()) attach.b->insertString(st.w(), isc_spb_user_name, UserName.c_str());
    st.Check();
    if (!Password.empty()) attach.b->insertString(st.w(), isc_spb_password, Password.c_str());
    st.Check();
    const unsigned attachLen = attach.b->getBufferLength(st.w());
    const unsigned char* attachBuf = attach.b->getBuffer(st.w());
    st.Check();

    ServiceGuard svc;
    const std::string name = ServiceName();
    svc.s = fb::Provider()->attachServiceManager(st.w(), name.c_str(), attachLen, attachBuf);
    st.Check();

    XpbGuard start{NewBuilder(IXpbBuilder::SPB_START)};
    start.b->insertTag(st.w(), isc_action_svc_backup);
    start.b->insertString(st.w(), isc_spb_dbname, DatabaseName.c_str());
    for (const TIBBackupFile& f : BackupFiles) {
        start.b->insertString(st.w(), isc_spb_bkp_file, f.FileName.c_str());
        if (f.Length > 0) start.b->insertInt(st.w(), isc_spb_bkp_length, static_cast<int>(f.Length));
    }
    if (Verbose) start.b->insertTag(st.w(), isc_spb_verbose);
    st.Check();
    const unsigned startLen = start.b->getBufferLength(st.w());
    const unsigned char* startBuf = start.b->getBuffer(st.w());
    st.Check();
    started_ = true;
    svc.s->start(st.w(), startLen, startBuf);
    st.Check();
    if (trava) ConferirTravasDoMotor();

    // Without verbose output the service still has to be read to its end:
    // only then has the backup finished and its verdict come in.
    const unsigned char what[] = {isc_info_svc_line};
    std::vector<unsigned char> buf(16 * 1024);
    for (;;) {
        svc.s->query(st.w(), 0, nullptr, sizeof what, what, static_cast<unsigned>(buf.size()), buf.data());
        st.Check();   // a failed backup is reported here, as the service's own status
        const unsigned char* p = buf.data();
        const unsigned char* end = p + buf.size();
        bool gotLine = false;
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if (tag == isc_info_svc_line) {
                if (end - p < 2) break;
                const uint16_t n = ReadLength(p);
                p += 2;
                if (n > end - p) break;
                if (n > 0) {
                    gotLine = true;
                    if (OnOutput) OnOutput(std::string(reinterpret_cast<const char*>(p), n));
                }
                p += n;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready) {
                more = true;
            } else {
                break;   // isc_info_svc_timeout or anything unexpected: ask again
            }
        }
        if (!gotLine && !more) break;
    }
}

}  // namespace db
