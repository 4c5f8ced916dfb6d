// The search buttons of the transport-document window: each opens another
// register's search window and writes the row chosen into the document being
// edited, through the field rules (a party's code fills its block, a CFOP its
// nature, a benefit code its text).
#include <memory>

#include "business/invoices/CFOPDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/tax/TipoAjusteICMSDados.h"
#include "common/Parametro.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/VeiculosTransportador.h"
#include "registers/CidadesDados.h"
#include "registers/Pessoas2Dados.h"
#include "platform/rtl/Strings.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using db::TDataSet;

namespace {

// True while the row is being edited or inserted. Most searches test it first and do nothing
// otherwise, since they write their result into that row.
bool editando(const TDataSet& d) {
    return d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert;
}

// After a search, a current row in an open register is taken as the choice. An empty or closed
// register means nothing was chosen, and the callers then leave the document as it is.
bool achou(TDMCadastro& m) { return m.TabelaPrincipal.Active() && !m.TabelaPrincipal.IsEmpty(); }

// The purchases register every transport document shares for the received
// documents' keys: made on first use, kept until the program ends.
struct TComprasCompartilhado {
    TDMCompras* Modulo = nullptr;
    ~TComprasCompartilhado() {
        if (Modulo) ui::Free(Modulo);
    }
};

TDMCompras& DMCompras(db::TIBDatabase* BancoDados) {
    static TComprasCompartilhado c;
    if (!c.Modulo) c.Modulo = ui::New<TDMCompras>(nullptr);
    // The one module serves all documents, so it is pointed to another database only when the
    // caller's differs. A reference obtained earlier follows that change.
    if (c.Modulo->FBancoDados != BancoDados) c.Modulo->SetBancoDados(BancoDados);
    return *c.Modulo;
}

}  // namespace

template <class T>
T& TDMConhecimento::auxiliar(T*& Modulo) {
    // Makes the helper module at its first use and keeps it in the member passed by reference, so
    // later searches reuse it. It is created with this module as owner, unlike the shared
    // purchases register, which has none and is freed by hand.
    if (!Modulo) Modulo = ui::New<T>(this, FBancoDados, true);
    return *Modulo;
}

TDMPessoas2& TDMConhecimento::Pessoas() { return auxiliar(FPessoas); }
TDMTransportadores& TDMConhecimento::Transportadores() { return auxiliar(FTransportadores); }

// The common search for a party. Only the code is written: its validation, parteValidarCodigo,
// reads the person and fills name, document and address. An exception from it, such as a code not
// found, reaches the caller.
void TDMConhecimento::pesquisarPessoa(const char* Campo) {
    if (!editando(TabelaPrincipal)) return;
    TDMPessoas2& p = Pessoas();
    p.Pesquisar();
    if (achou(p)) TabelaPrincipal.FieldByName(Campo)->SetAsInteger(p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMConhecimento::PesquisarRemetente() { pesquisarPessoa("CODIGO_REMETENTE"); }
void TDMConhecimento::PesquisarDestinatario() { pesquisarPessoa("CODIGO_DESTINATARIO"); }
void TDMConhecimento::PesquisarTomador() { pesquisarPessoa("CODIGO_TOMADOR"); }
void TDMConhecimento::PesquisarExpedidor() { pesquisarPessoa("CODIGO_EXPEDIDOR"); }
void TDMConhecimento::PesquisarRecebedor() { pesquisarPessoa("CODIGO_RECEBEDOR"); }
void TDMConhecimento::PesquisarEntrega() { pesquisarPessoa("CODIGO_ENTREGA"); }

// Writing the code is enough, because the CFOP's validation looks up its text and fills
// NATUREZA_OPERACAO.
void TDMConhecimento::PesquisarCFOP() {
    if (!editando(TabelaPrincipal)) return;
    TDMCFOP& c = auxiliar(FCFOP);
    c.Pesquisar();
    if (achou(c)) TabelaPrincipal.FieldByName("CFOP")->SetAsInteger(c.TabelaPrincipal.FieldByName("CFOP")->AsInteger());
}

// The code is trimmed before it is written; its validation then finds the description and fills
// DESCRICAO_BENEF.
void TDMConhecimento::PesquisarBeneficio() {
    if (!editando(TabelaPrincipal)) return;
    TDMTipoAjusteICMS& t = auxiliar(FTipoAjusteICMS);
    t.Pesquisar();
    if (achou(t))
        TabelaPrincipal.FieldByName("ICMS_CBENEF")->SetAsString(rtl::Trim(t.TabelaPrincipal.FieldByName("CODIGO")->AsString()));
}

// Called by the validation of NATUREZA_OPERACAO when the typed text is not that of the current
// CFOP. Writing the CFOP found sets FNaturezaOperacao and the text again, and as both then agree
// no second search starts. If nothing is found the CFOP stays, and the field's OnChange restores
// the former text.
void TDMConhecimento::PesquisarNaturezaOperacao(const std::string& Texto) {
    TDMCFOP& c = auxiliar(FCFOP);
    if (c.Localizar("NATUREZA_OPERACAO", Texto, 2, true) && achou(c))
        TabelaPrincipal.FieldByName("CFOP")->SetAsInteger(c.TabelaPrincipal.FieldByName("CFOP")->AsInteger());
}

// The same cycle for the benefit: the typed description finds a code, and the code's validation
// writes the official description back.
void TDMConhecimento::PesquisarDescricaoBeneficio(const std::string& Texto) {
    TDMTipoAjusteICMS& t = auxiliar(FTipoAjusteICMS);
    if (t.Localizar("DESCRICAO", Texto, 2, true) && achou(t))
        TabelaPrincipal.FieldByName("ICMS_CBENEF")->SetAsString(rtl::Trim(t.TabelaPrincipal.FieldByName("CODIGO")->AsString()));
}

// City and UF come from the same row and are written as a pair. When the UF field is UF_INICIO or
// UF_TERMINO, its change also recalculates the interstate rate and the share.
void TDMConhecimento::PesquisarCidade(const std::string& CampoCidade, const std::string& CampoUF) {
    TDMCidades& c = auxiliar(FCidades);
    c.Pesquisar();
    if (!achou(c)) return;
    TabelaPrincipal.FieldByName(CampoCidade)->SetAsString(c.TabelaPrincipal.FieldByName("CIDADE")->AsString());
    TabelaPrincipal.FieldByName(CampoUF)->SetAsString(c.TabelaPrincipal.FieldByName("UF")->AsString());
}

namespace {

// The key of a CT-e chosen in a second register of the company's CT-e
// (freed with the search, also on error); "" when none was chosen.
std::string chaveOutroCTe(db::TIBDatabase* BancoDados) {
    // A separate module is needed, since a search in this one would move TabelaPrincipal away from
    // the document being edited.
    auto* outro = ui::New<TDMConhecimento>(nullptr, BancoDados, true);
    std::unique_ptr<TDMConhecimento, void (*)(TDMConhecimento*)> liberar(outro, [](TDMConhecimento* m) { ui::Free(m); });
    outro->Pesquisar();
    // A chosen CT-e without a key also gives an empty text, so the callers treat it like no choice
    // and keep their field.
    return achou(*outro) ? rtl::Trim(outro->TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()) : std::string();
}

}  // namespace

void TDMConhecimento::PesquisarCTeReferenciado() {
    if (!editando(TabelaPrincipal)) return;
    const std::string chave = chaveOutroCTe(FBancoDados);
    if (!chave.empty()) TabelaPrincipal.FieldByName("CTE_REFERENCIADO")->SetAsString(chave);
}

void TDMConhecimento::PesquisarCTeSubstituido() {
    if (!editando(TabelaPrincipal)) return;
    const std::string chave = chaveOutroCTe(FBancoDados);
    if (!chave.empty()) TabelaPrincipal.FieldByName("CHAVE_CTE_SUBSTITUIDO")->SetAsString(chave);
}

// The type of the document decides where its key is looked for: XX among the company's own CT-e,
// 55 and 57 in the purchases register. Other types have no search, and the field stays as it was.
void TDMConhecimento::PesquisarDocumentoTomador() {
    if (!editando(TabelaPrincipal)) return;
    const std::string tipo = rtl::Trim(TabelaPrincipal.FieldByName("TIPO_DOC_TOMADOR")->AsString());
    std::string chave;
    if (tipo == "XX") {
        chave = chaveOutroCTe(FBancoDados);
    } else if (tipo == "55" || tipo == "57") {
        TDMCompras& c = DMCompras(FBancoDados);
        c.Pesquisar();
        if (achou(c)) chave = rtl::Trim(c.TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString());
    } else {
        return;
    }
    if (!chave.empty()) TabelaPrincipal.FieldByName("CHAVE_DOC_TOMADOR")->SetAsString(chave);
}

void TDMConhecimento::PesquisarNFe() {
    if (!editando(TabelaPrincipal)) return;
    TDMNotasFiscais& n = auxiliar(FNotasFiscais);
    // Restricts the search to model 55 before a row is accepted.
    if (!n.Localizar("MODELO", "55", 0, true) || !achou(n)) return;
    const std::string chave = rtl::Trim(n.TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString());
    // A detail row already in edit or insert receives the key directly. In browse, an empty list
    // gets a new row, while an existing current row is edited and its key replaced. The row is not
    // posted here.
    if (TabelaDetalhe.State() == db::TDataSetState::dsBrowse) {
        if (TabelaDetalhe.IsEmpty()) TabelaDetalhe.Append();
        else TabelaDetalhe.Edit();
    }
    TabelaDetalhe.FieldByName("NFE_CHAVE")->SetAsString(chave);
}

void TDMConhecimento::PesquisarTransportador() {
    if (!editando(TabelaPrincipal)) return;
    TDMTransportadores& t = Transportadores();
    t.Pesquisar();
    if (!achou(t)) return;
    // Carrier and vehicle are two separate choices. Giving up the second one ends here, before the
    // document's vehicle and driver lists are opened or changed.
    if (!t.SelecionarVeiculoMotorista(0, 0, 0, 0, true)) return;
    // Both lists must be open before CopiarVeiculosMotoristas writes the chosen vehicle and driver
    // into them.
    AbrirMotoristas();
    AbrirVeiculos();
    CopiarVeiculosMotoristas(t, dstVeiculos, dstMotoristas, TParametros(FBancoDados).GetCNPJCPF());
}

}  // namespace quarv
