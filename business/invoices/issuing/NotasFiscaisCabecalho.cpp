// Header rules of the fiscal note: the change handlers of a few header
// columns, tests on the note, editability, the texts of the register's
// choice lists and the clearing of its texts.
#include "common/Funcoes.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;

// ---- Header handlers -----------------------------------------------------------------------

void TDMNotasFiscais::LigarRegrasCabecalho() {
    for (const char* c : {"FATURA_SUBTOTAL", "FATURA_DESCONTO"})
        TabelaPrincipal.FieldByName(c)->OnChange = [this](TField& f) { TabelaPrincipalFATURA_SUBTOTALChange(f); };
}

namespace {

// A column shown read-only, written by the module's own rules.
template <class F>
void escreverSomenteLeitura(TField& campo, F escrever) {
    const bool somenteLeitura = campo.ReadOnly;
    campo.ReadOnly = false;
    try {
        escrever(campo);
    } catch (...) {
        campo.ReadOnly = somenteLeitura;
        throw;
    }
    campo.ReadOnly = somenteLeitura;
}

}  // namespace

void TDMNotasFiscais::TabelaPrincipalFATURA_SUBTOTALChange(TField&) {
    TDataSet& N = TabelaPrincipal;
    escreverSomenteLeitura(*N.FieldByName("FATURA_LIQUIDO"), [&](TField& f) {
        f.SetAsCurrency(N.FieldByName("FATURA_SUBTOTAL")->AsCurrency() - N.FieldByName("FATURA_DESCONTO")->AsCurrency());
    });
}

void TDMNotasFiscais::SetTemLocalEntrega(bool Valor) {
    escreverSomenteLeitura(*TabelaPrincipal.FieldByName("TEM_LOCAL_ENTREGA"),
                           [&](TField& f) { f.SetAsInteger(Valor ? 1 : 0); });
}

// ---- Tests on the note ---------------------------------------------------------------------

int TDMNotasFiscais::GetDestinacao() { return TabelaPrincipal.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger(); }

bool TDMNotasFiscais::EhImportacao() {
    return TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty() && TabelaDetalhe.FieldByName("CFOP")->AsInteger() / 1000 == 3;
}

bool TDMNotasFiscais::EhOutraUF() {
    TDataSet& N = TabelaPrincipal;
    const std::string uf = rtl::UpperCase(rtl::Trim(N.FieldByName("UF_DESTINATARIO")->AsString()));
    if (uf == "EX") return false;
    // The goods go where they are delivered, also for a recipient of the
    // company's own state.
    if (N.FieldByName("TEM_LOCAL_ENTREGA")->AsInteger() != 0) {
        AbrirLocalEntrega();
        if (!dstLocalEntrega.IsEmpty())
            return rtl::UpperCase(rtl::Trim(dstLocalEntrega.FieldByName("UF")->AsString())) != FConfig.UF;
    }
    return uf != FConfig.UF;
}

bool TDMNotasFiscais::EhModeloServico() {
    const std::string m = TabelaPrincipal.FieldByName("MODELO")->AsString();
    return m == "3A" || m == "3R" || m == "3E";
}

bool TDMNotasFiscais::EhServicoUnificado() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && EhModeloServico() && dstServicos.Active() &&
           !dstServicos.IsEmpty() && dstServicos.FieldByName("DESCRICAO")->AsString() == "[SERVICO UNIFICADO]";
}

bool TDMNotasFiscais::PodeEditarNota() {
    if (GetXMLNota().empty()) return true;
    TDataSet& N = TabelaPrincipal;
    return N.FieldByName("MODELO")->AsString() == "65" &&
           rtl::Trim(N.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString()).empty() &&
           rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString()) == "9" && PermitirEdicao();
}

std::string TDMNotasFiscais::MascaraVersaoDF() {
    return FNFe->Configuracoes().Geral().VersaoDF() == ve200 ? "0000;0" : "00.00;0";
}

// ---- Choice lists ---------------------------------------------------------------------------

std::vector<std::string> TDMNotasFiscais::ListaPresenca(const std::string& Modelo, std::vector<std::string>& Valores) {
    struct TPresenca {
        const char* texto;
        const char* valor;
        const char* modelos;   // "" every model
    };
    static const TPresenca presencas[] = {
        {"(não se aplica)", "0", "55"}, {"Presencial", "1", ""},          {"Internet", "2", "55"},
        {"Teleatendimento", "3", "55"}, {"NFC-e com entrega", "4", "65"}, {"Presencial externa", "5", ""},
        {"Outros", "9", "55"}};
    Valores.clear();
    std::vector<std::string> textos;
    for (const TPresenca& p : presencas) {
        if (*p.modelos && Modelo != p.modelos) continue;
        textos.emplace_back(p.texto);
        Valores.emplace_back(p.valor);
    }
    return textos;
}

std::vector<std::string> TDMNotasFiscais::ListaModalidadeBC() {
    return {"0 - Margem Valor Agregado (%)", "1 - Pauta (Valor)", "2 - Preço Tabelado Máx. (valor)",
            "3 - Valor da operação", ""};
}

std::vector<std::string> TDMNotasFiscais::ListaModalidadeBCST() {
    return {"0 - Preço tabelado ou máximo sugerido", "1 - Lista Negativa (valor)", "2 - Lista Positiva (valor)",
            "3 - Lista Neutra (valor)", "4 - Margem Valor Agregado (%)", "5 - Pauta (valor)", "6 - Valor da Operação"};
}

std::vector<std::string> TDMNotasFiscais::ListaMotivoDesoneracao() {
    static const char* const motivos[][2] = {
        {"1", " - Táxi"},
        {"2", " - Deficiente Físico"},
        {"3", " - Produtor Agropecuário"},
        {"4", " - Frotista/Locadora"},
        {"5", " - Diplomático/Consular"},
        {"6", " - Utilitários e Motocicletas da Amazônia Ocidental e Áreas de Lvre Comércio"},
        {"7", " - SUFRAMA"},
        {"8", " - Venda a Órgão Público"},
        {"9", " - Outros"},
        {"10", " - Deficiente Condutor (Convênio ICMS 38/12)"},
        {"11", " - Deficiente Não Condutor (Convênio ICMS 38/12)"},
        {"12", " - Órgão de Fomento"},
        {"16", " - Olimpíadas Rio 2016"},
        {"90", " - Solicitado pelo Fisco"}};
    std::vector<std::string> r{""};
    for (const auto& m : motivos) r.push_back(std::string(m[0]) + m[1]);
    return r;
}

std::vector<std::string> TDMNotasFiscais::ListaBandeirasCartao() {
    std::vector<std::string> r{""};
    for (int i = bcVisa; i <= bcOutros; ++i) {
        const auto b = static_cast<TpcnBandeiraCartao>(i);
        r.push_back(BandeiraCartaoParaStr(b) + " - " + BandeiraCartaoParaDescricao(b));
    }
    return r;
}

std::vector<std::string> TDMNotasFiscais::ListaFormasPagamento() {
    std::vector<std::string> r{""};
    for (int i = fpDinheiro; i <= fpFalhaHardware; ++i) {
        const auto f = static_cast<TpcnFormaPagamento>(i);
        r.push_back(FormaPagamentoParaStr(f) + " - " + FormaPagamentoParaDescricao(f));
    }
    return r;
}

std::vector<std::string> TDMNotasFiscais::ListaAjustesICMS() {
    std::vector<std::string> r;
    if (!tblAjustesICMS.Active()) return r;
    const db::TBookmark b = tblAjustesICMS.GetBookmark();
    tblAjustesICMS.DisableControls();
    for (tblAjustesICMS.First(); !tblAjustesICMS.Eof(); tblAjustesICMS.Next())
        r.push_back(tblAjustesICMS.FieldByName("CODIGO")->AsString() + " - " +
                    tblAjustesICMS.FieldByName("DESCRICAO")->AsString());
    if (b && tblAjustesICMS.BookmarkValid(b)) tblAjustesICMS.GotoBookmark(b);
    tblAjustesICMS.EnableControls();
    return r;
}

// ---- The note's texts -------------------------------------------------------------------------

void TDMNotasFiscais::LimparInformacoesComplementares() {
    if (!dstInfoComplementar.Active() || dstInfoComplementar.IsEmpty()) return;
    if (!Confirmar("Confirma a retirada de todas as informações complementares?", true)) return;
    dstInfoComplementar.First();
    while (!dstInfoComplementar.IsEmpty()) dstInfoComplementar.Delete();
}

void TDMNotasFiscais::LimparObservacoes() {
    if (!dstObservacoes.Active() || dstObservacoes.IsEmpty()) return;
    if (!Confirmar("Deseja remover todas as observações?", true)) return;
    dstObservacoes.First();
    while (!dstObservacoes.IsEmpty()) dstObservacoes.Delete();
}

}  // namespace quarv
