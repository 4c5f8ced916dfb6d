/*
 * Fills requests with the automation's identification, capability sum and receipt time, and turns
 * the manager's reply into receipts, card kind and payment kind. The three free functions work on
 * whichever request or reply they are handed, so provider classes with different version texts and
 * capability sums can share them. On the way out, CompletarRequisicao adds the identification and
 * FinalizarRequisicao the receipt time before the base class finalizes; on the way back, the reply
 * class lets the base fill its properties and then refines them.
 */
#include "payments/tef/providers/DialScopeGetcard.h"

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

// Empty identification texts are left out rather than sent blank, while 733 and 706 go into every
// request. Field 716 takes the company name and falls back to the software house when that is
// empty.
void CompletarIdentificacaoTEF(TREZoTEFD& tef, TREZoTEFDReq& req, const std::string& versao, int capacidades) {
    const TREZoTEFDIdentificacao& id = tef.Identificacao;
    req.GravaInformacao(733, 0, versao);
    if (!id.NomeAplicacao().empty()) req.GravaInformacao(735, 0, id.NomeAplicacao());
    if (!id.VersaoAplicacao().empty()) req.GravaInformacao(736, 0, id.VersaoAplicacao());
    if (!id.RegistroCertificacao().empty()) req.GravaInformacao(738, 0, id.RegistroCertificacao());
    if (!id.RazaoSocial().empty()) req.GravaInformacao(716, 0, id.RazaoSocial());
    else if (!id.SoftwareHouse().empty()) req.GravaInformacao(716, 0, id.SoftwareHouse());
    req.GravaInformacao(706, 0, std::to_string(capacidades));
}

void CompletarDataHoraComprovanteTEF(TREZoTEFDReq& req) {
    // A blank field 22 means the request refers to no receipt, so 717 is left out.
    if (rtl::Trim(req.Conteudo().LeInformacao(22, 0).AsString()).empty()) return;
    if (rtl::Pos(req.Header(), "CRT,CHQ,ADM,CNC,CNF,NCN") == 0) return;
    req.GravaInformacao(717, 0, rtl::FormatDateTime("yymmddhhnnss", req.DataHoraTransacaoComprovante()));
}

void LerViasDiferenciadasTEF(TREZoTEFResp& r) {
    TREZoTEFArquivo& c = r.Conteudo();
    auto texto = [&](int campo) { return rtl::Trim(c.LeInformacao(campo, 0).AsString()); };
    auto linhas = [&](int campo, int n) {
        std::vector<std::string> v;
        // The announced line count comes from the reply itself, so it goes through LimiteDoArquivo
        // together with the number of entries held before it drives the loop.
        n = LimiteDoArquivo(n, c.Count());
        for (int i = 1; i <= n; ++i) v.push_back(SemAspas(c.LeInformacao(campo, i).AsString()));
        return v;
    };
    std::string vias = texto(737);
    // A missing 737 counts as "3", both receipts. Any value other than "1", "2" or "3" clears
    // both.
    if (vias.empty()) vias = "3";
    const bool cliente = vias == "1" || vias == "3", estabelecimento = vias == "2" || vias == "3";

    if (!estabelecimento) {
        r.ImagemComprovante2aVia.clear();
    } else {
        // This block must run before the customer's: with no count in 714 it copies the first
        // receipt, which the customer block may then replace or clear.
        const int n = c.LeInformacao(714, 0).AsInteger();
        r.ImagemComprovante2aVia = n < 1 ? r.ImagemComprovante1aVia : linhas(715, n);
    }
    if (!cliente) {
        r.ImagemComprovante1aVia.clear();
    } else {
        bool reduzida = r.ViaClienteReduzida;
        int n = c.LeInformacao(reduzida ? 710 : 712, 0).AsInteger();
        // When the preferred form has no lines, the other is tried: with reduced wanted, 710 = 0
        // and 712 = 20, twenty lines of 713 are read. If both counts are zero, the receipt set by
        // the base class stays.
        if (n == 0) {
            reduzida = !reduzida;
            n = c.LeInformacao(reduzida ? 710 : 712, 0).AsInteger();
        }
        if (n > 0) r.ImagemComprovante1aVia = linhas(reduzida ? 711 : 713, n);
    }
    r.QtdLinhasComprovante = static_cast<int>(std::max(r.ImagemComprovante1aVia.size(), r.ImagemComprovante2aVia.size()));

    const std::string cartao = texto(731);
    // An absent 731 keeps the base class's flags; a value other than "1" or "2" clears both.
    if (!cartao.empty()) {
        r.Credito = cartao == "1";
        r.Debito = cartao == "2";
    }
    const std::string tipo = texto(732);
    if (tipo == "1") {
        r.TipoOperacao = opAvista;
        r.ParceladoPor = parcNenhum;
    } else if (tipo == "2" || tipo == "3") {
        r.TipoOperacao = opParcelado;
        r.ParceladoPor = tipo == "2" ? parcADM : parcLoja;
    } else if (tipo == "4" || tipo == "5") {
        // ParceladoPor is not touched here, and an unlisted 732 changes neither property.
        r.TipoOperacao = opPreDatado;
    }
    r.NFCeSAT.Autorizacao = r.NSU;
    const std::string confirmar = texto(729);
    if (!confirmar.empty()) r.Confirmar = confirmar == "2";
}

void TREZoTEFDRespScopeGetcard::ConteudoToProperty() {
    // The base must run first, since the function below keeps its values wherever a field is
    // absent.
    TREZoTEFDRespTXT::ConteudoToProperty();
    LerViasDiferenciadasTEF(*this);
}

void TREZoTEFDRespScopeGetcard::ProcessarTipoInterno(const TREZoTEFLinha& ALinha) {
    switch (ALinha.Identificacao()) {
    case 707: ValorOriginal = ALinha.Informacao().AsFloat(); break;
    case 708: Saque = ALinha.Informacao().AsFloat(); break;
    case 709: Desconto = ALinha.Informacao().AsFloat(); break;
    case 727: TaxaServico = ALinha.Informacao().AsFloat(); break;
    default: TREZoTEFDRespTXT::ProcessarTipoInterno(ALinha); break;
    }
}

TREZoTEFDDialScopeGetcard::TREZoTEFDDialScopeGetcard(TREZoTEFD& AOwner) : TREZoTEFDClassTXT(AOwner) {
    SetTipo(gpTefDialScopeGetcard);
    SetName("Dial_ScopeGetcard", "TREZoTEFDDialScopeGetcard");
    DefinirArquivosTEF(*this, "C:\\TEF_DIAL\\req\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.001",
                       "C:\\TEF_DIAL\\resp\\intpos.sts", "C:\\TEF_DIAL\\req\\intpos.tmp", "C:\\TEF_DIAL\\tef_dial.exe");
    SetResp(std::make_unique<TREZoTEFDRespScopeGetcard>());
}

// With automatic payment the result is 1 for withdrawal alone, 2 for discount alone and 0 for both
// or neither. Otherwise it is a sum: withdrawal, separate receipts and the reduced copy give 4 + 1
// + 8 + 16 = 29. The 16 counts only together with the 8.
int TREZoTEFDDialScopeGetcard::Capacidades() const {
    const TREZoTEFD& t = Owner();
    if (t.AutoEfetuarPagamento()) {
        if (t.SuportaSaque && !t.SuportaDesconto) return 1;
        if (t.SuportaDesconto && !t.SuportaSaque) return 2;
        return 0;
    }
    int n = 4;
    if (t.SuportaSaque) n += 1;
    if (t.SuportaDesconto) n += 2;
    if (SuportaViasDiferenciadas) {
        n += 8;
        if (t.ImprimirViaClienteReduzida) n += 16;
    }
    return n;
}

void TREZoTEFDDialScopeGetcard::CompletarRequisicao() { CompletarIdentificacaoTEF(Owner(), Req(), "210", Capacidades()); }

void TREZoTEFDDialScopeGetcard::FinalizarRequisicao() {
    VerificarRequisicaoIniciada();
    CompletarDataHoraComprovanteTEF(Req());
    TREZoTEFDClassTXT::FinalizarRequisicao();
}

void TREZoTEFDDialScopeGetcard::ProcessarResposta() {
    // Set before the base method processes the reply, so a backup is asked for only when the
    // transaction needs confirming.
    fpSalvarArquivoBackup = Resp().Confirmar;
    TREZoTEFDClassTXT::ProcessarResposta();
}

}  // namespace quarv::tef
