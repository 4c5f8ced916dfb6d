/*
 * Drives the PayGo manager through request and reply files, reusing the identification, receipt
 * time and receipt reading of the Scope/GetCard provider. The reply class handles a few PayGo
 * fields itself, looks the acquirer up in the shared network table and passes the other fields
 * down to its parent. Inicializar settles which folder pair is used before the base class starts,
 * so paths must be configured before that call.
 */
#include "payments/tef/providers/PayGo.h"

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/PayGoRedes.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {
constexpr const char* ReqPayGo = "C:\\PAYGO\\REQ\\intpos.001";
constexpr const char* ReqDial = "C:\\TEF_DIAL\\req\\intpos.001";
}  // namespace

void TREZoTEFDRespPayGo::ProcessarTipoInterno(const TREZoTEFLinha& ALinha) {
    const std::string& s = ALinha.Informacao().AsString();
    switch (ALinha.Identificacao()) {
    case 739: {
        CodigoRedeAutorizada = s;
        // The raw text is stored first and remains when it is not a positive number or the table
        // has no such network.
        NFCeSAT.CodCredenciadora = s;
        int codigo = 0;
        if (rtl::TryStrToInt(s, codigo) && codigo > 0)
            if (const TREZoTEFPayGoRede* rede = TabelaRedesPayGo().Find(codigo)) {
                // Field 748 writes this same property, so of 739 and 748 the one processed later
                // decides the name.
                NFCeSAT.Bandeira = rede->NomeTrad;
                NFCeSAT.CNPJCredenciadora = rede->CNPJ;
                std::string sat = std::to_string(rede->CodSATCFe);
                // Pads to three digits: 5 becomes "005".
                if (sat.size() < 3) sat.insert(0, 3 - sat.size(), '0');
                NFCeSAT.CodCredenciadora = sat.substr(0, 3);
            }
        break;
    }
    case 740:
        BIN = s;
        // Text of four characters or fewer is kept whole, which also keeps substr within range.
        NFCeSAT.UltimosQuatroDigitos = s.size() > 4 ? s.substr(s.size() - 4) : s;
        break;
    case 741: NFCeSAT.DonoCartao = s; break;
    case 747: NFCeSAT.DataExpiracao = s; break;
    case 748:
        NomeAdministradora = s;
        NFCeSAT.Bandeira = s;
        break;
    default: TREZoTEFDRespScopeGetcard::ProcessarTipoInterno(ALinha); break;
    }
}

TREZoTEFDPayGo::TREZoTEFDPayGo(TREZoTEFD& AOwner) : TREZoTEFDClassTXT(AOwner) {
    DefinirArquivosTEF(*this, ReqPayGo, "C:\\PAYGO\\RESP\\intpos.001", "C:\\PAYGO\\RESP\\intpos.sts",
                       "C:\\PAYGO\\REQ\\intpos.tmp", "");
    SetTipo(gpPayGo);
    SetName("PagGo", "TREZoTEFDPayGo");
    SetResp(std::make_unique<TREZoTEFDRespPayGo>());
}

// With automatic payment only 4, 5 or 6 can result, and the receipt, adjustment and NSU flags are
// ignored. Otherwise the parts add up: the default flags with no withdrawal, discount or reduced
// copy give 4 + 8 + 128 = 140, and everything switched on gives 255.
int TREZoTEFDPayGo::Capacidades() const {
    const TREZoTEFD& t = Owner();
    if (t.AutoEfetuarPagamento()) {
        if (t.SuportaSaque && !t.SuportaDesconto) return 5;
        if (t.SuportaDesconto && !t.SuportaSaque) return 6;
        return 4;
    }
    int n = 4;
    if (t.SuportaSaque) n += 1;
    if (t.SuportaDesconto) n += 2;
    // The 24 is 8 for separate receipts plus 16 for the reduced customer copy.
    if (SuportaViasDiferenciadas) n += t.ImprimirViaClienteReduzida ? 24 : 8;
    if (SuportaReajusteValor) n += 96;
    if (SuportaNSUEstendido) n += 128;
    return n;
}

void TREZoTEFDPayGo::CompletarRequisicao() { CompletarIdentificacaoTEF(Owner(), Req(), "225", Capacidades()); }

void TREZoTEFDPayGo::FinalizarRequisicao() {
    VerificarRequisicaoIniciada();
    TREZoTEFDReq& req = Req();
    CompletarDataHoraComprovanteTEF(req);
    if (req.Header() == "CRT" || req.Header() == "ADM" || req.Header() == "CNC")
        req.GravaInformacao(725, 0, "REZoTEFDPayGo 1.0.2");
    TREZoTEFDClassTXT::FinalizarRequisicao();
}

void TREZoTEFDPayGo::ProcessarResposta() {
    // The base method runs with this flag already set, so the order of the two lines matters.
    fpSalvarArquivoBackup = Resp().Confirmar;
    TREZoTEFDClassTXT::ProcessarResposta();
}

void TREZoTEFDPayGo::Inicializar() {
    if (Inicializado()) return;
    // Only the untouched default path is swapped; a path configured by the application is kept
    // even if its folder is missing. With neither folder present, PayGo's paths also stay.
    if (ArqReq() == ReqPayGo && !rtl::DirectoryExists(rtl::ExtractFileDir(ReqPayGo)) &&
        rtl::DirectoryExists(rtl::ExtractFileDir(ReqDial)))
        DefinirArquivosTEF(*this, ReqDial, "C:\\TEF_DIAL\\resp\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.sts",
                           "C:\\TEF_DIAL\\req\\intpos.tmp", "C:\\TEF_DIAL\\tef_dial.exe");
    TREZoTEFDClassTXT::Inicializar();
}

}  // namespace quarv::tef
