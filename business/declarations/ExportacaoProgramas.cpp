#include "business/declarations/ExportarDados.h"

#include "platform/rtl/Exception.h"

namespace quarv {

namespace {
[[noreturn]] void Indisponivel() { throw rtl::Exception("Exportação não disponível nesta versão."); }
}  // namespace

void TDMExportar::ExportarSistemaECF(db::TIBDatabase*, const std::string&) { Indisponivel(); }
void TDMExportar::ExportarTSC(db::TIBDatabase*, const std::string&, const std::vector<int>&) { Indisponivel(); }
void TDMExportar::ExportarMGV5(db::TIBDatabase*, const std::string&, const std::vector<int>&) { Indisponivel(); }
void TDMExportar::ExportarYamaha(db::TIBDatabase*, const std::string&, rtl::TDateTime, rtl::TDateTime) {
    Indisponivel();
}
void TDMExportar::ExportarSCI(db::TIBDatabase*, const std::string&, rtl::TDateTime, bool, bool, bool, int, bool,
                              const std::string&) {
    Indisponivel();
}

}  // namespace quarv
