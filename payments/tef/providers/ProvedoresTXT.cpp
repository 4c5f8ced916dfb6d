#include "payments/tef/providers/ProvedoresTXT.h"

#include <cstdlib>

#include "payments/tef/TEFD.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

void DefinirArquivosTEF(TREZoTEFDClass& p, const std::string& req, const std::string& resp, const std::string& sts,
                        const std::string& tmp, const std::string& exe) {
    p.SetArqReq(req);
    p.SetArqResp(resp);
    p.SetArqSTS(sts);
    p.SetArqTemp(tmp);
    p.SetGPExeName(exe);
}

namespace {

// The usual layout of a manager folder: req\ and resp\ with intpos files.
void PastaIntpos(TREZoTEFDClass& p, const std::string& pasta, const std::string& exe, const std::string& nome = "intpos",
                 const std::string& resposta = "resp") {
    DefinirArquivosTEF(p, pasta + "\\req\\" + nome + ".001", pasta + "\\" + resposta + "\\" + nome + ".001",
                       pasta + "\\" + resposta + "\\" + nome + ".sts", pasta + "\\req\\" + nome + ".tmp", exe);
}

}  // namespace

#define QUARV_DEFINIR(Classe, tipo, nome)                                            \
    Classe::Classe(TREZoTEFD& AOwner) : TREZoTEFDClassTXT(AOwner) {                  \
        SetTipo(tipo);                                                               \
        SetName(nome, #Classe);                                                      \
        Configurar(*this);                                                           \
    }

namespace {
template <class T> void Configurar(T&);
template <> void Configurar(TREZoTEFDDial& p) { PastaIntpos(p, "C:\\TEF_DIAL", "C:\\TEF_DIAL\\tef_dial.exe"); }
template <> void Configurar(TREZoTEFDDisc& p) { PastaIntpos(p, "C:\\TEF_Disc", "C:\\TEF_Disc\\tef_Disc.exe"); }
template <> void Configurar(TREZoTEFDHiper& p) {
    PastaIntpos(p, "C:\\HiperTEF", "C:\\HiperTEF\\HiperTEF.exe", "IntPos");
    p.SetArqTemp("c:\\HiperTEF\\req\\IntPos.tmp");
}
template <> void Configurar(TREZoTEFDGpu& p) { PastaIntpos(p, "C:\\TEF_GPU", "C:\\TEF_GPU\\GPU.exe"); }
template <> void Configurar(TREZoTEFDGoodCard& p) {
    DefinirArquivosTEF(p, "C:\\good\\getreq.dat", "C:\\good\\getresp.dat", "C:\\good\\getstat.dat",
                       "C:\\good\\gettemp.dat", "C:\\good\\GETGoodMed.exe");
}
template <> void Configurar(TREZoTEFDFoxWin& p) {
    PastaIntpos(p, "C:\\FwTEF", "C:\\FwTEF\\bin\\FwTEF.exe", "intpos", "rsp");
}
template <> void Configurar(TREZoTEFDPetroCard& p) { PastaIntpos(p, "C:\\CardTech", "C:\\CardTech\\sac.exe"); }
template <> void Configurar(TREZoTEFDCrediShop& p) { PastaIntpos(p, "C:\\tef_cshp", "C:\\tef_cshp\\vpos_tef.exe"); }
template <> void Configurar(TREZoTEFDConvCard& p) {
    DefinirArquivosTEF(p, "C:\\ger_convenio\\tx\\crtsol.001", "C:\\ger_convenio\\rx\\crtsol.001",
                       "C:\\ger_convenio\\rx\\crtsol.ok", "C:\\ger_convenio\\tx\\crtsol.tmp",
                       "C:\\ger_convcard\\convcard.exe");
}
template <> void Configurar(TREZoTEFDCliSitefModular& p) { PastaIntpos(p, "C:\\Client", "C:\\Client\\ClientSiTef.exe"); }
template <> void Configurar(TREZoTEFDDirecao& p) { PastaIntpos(p, "C:\\TEF_DIAL", "C:\\DPOS8\\Bin\\GPDirecao.exe"); }
template <> void Configurar(TREZoTEFDAuttar& p) { PastaIntpos(p, "C:\\Auttar_TefIP", ExecutavelAuttar()); }
template <> void Configurar(TREZoTEFDElgin& p) {
    PastaIntpos(p, "C:\\Cliente", "C:\\ELGIN\\TEFPassivo\\E1_TEFPay_Passivo.exe");
}
}  // namespace

QUARV_DEFINIR(TREZoTEFDDial, gpTefDial, "TEF_DIAL")
QUARV_DEFINIR(TREZoTEFDDisc, gpTefDisc, "TEF_Disc")
QUARV_DEFINIR(TREZoTEFDHiper, gpHiperTef, "HiperTEF")
QUARV_DEFINIR(TREZoTEFDGpu, gpTefGpu, "TEF_GPU")
QUARV_DEFINIR(TREZoTEFDAuttar, gpTefAuttar, "TEFAuttar")
QUARV_DEFINIR(TREZoTEFDGoodCard, gpGoodCard, "GoodCard")
QUARV_DEFINIR(TREZoTEFDFoxWin, gpFoxWin, "FwTEF")
QUARV_DEFINIR(TREZoTEFDPetroCard, gpPetrocard, "PetroCard")
QUARV_DEFINIR(TREZoTEFDCrediShop, gpCrediShop, "CrediShop")
QUARV_DEFINIR(TREZoTEFDConvCard, gpConvCard, "ConvCard")
QUARV_DEFINIR(TREZoTEFDCliSitefModular, gpCliSiTefModular, "CliSiTefModular")
QUARV_DEFINIR(TREZoTEFDDirecao, gpTefDirecao, "TEF_Direcao")
QUARV_DEFINIR(TREZoTEFDElgin, gpTefElgin, "TEF_Elgin")
#undef QUARV_DEFINIR

std::string ExecutavelAuttar() {
    auto variavel = [](const char* nome) {
        const char* v = std::getenv(nome);
        return v ? rtl::Trim(v) : std::string();
    };
    std::string pasta = variavel("ProgramFiles(x86)");
    if (pasta.empty()) pasta = variavel("ProgramFiles");
    if (pasta.empty()) pasta = "C:\\Program Files (x86)";
    return pasta + "\\Auttar\\IntegradorTEF-IP.exe";
}

void TREZoTEFDAuttar::FinalizarRequisicao() {
    VerificarRequisicaoIniciada();
    if (rtl::Pos(Req().Header(), "CRT|CNF") > 0 && Owner().RespostasPendentes().Count() > 0)
        Req().GravaInformacao(99, 0, "1");
    TREZoTEFDClassTXT::FinalizarRequisicao();
}

bool TREZoTEFDElgin::PIX(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         int Moeda) {
    return RequisitarPagamento("PIX", Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

}  // namespace quarv::tef
