// The detail rows of a fiscal note besides its items: defaults of new rows,
// the rules of their columns (payments, texts and their adjustments,
// referenced documents, pesticide prescriptions, the intermediary), the
// code lists shown for stored indexes, the texts added and removed, the
// register searches that fill the note, and the side rows prepared when the
// note is put in edit.
#include <memory>

#include "business/products/ProdutosDados.h"
#include "business/tax/ValorExato.h"
#include "common/Funcoes.h"
#include "common/TransacaoPropria.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/PessoaNota.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesCompras.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "registers/CidadesDados.h"
#include "registers/EnderecoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/Pessoas2Dados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

bool emEdicao(const TDataSet& d) { return db::InEditModes(d.State()); }

// The row in edit: the current one, or a new one when the set is empty.
void editarLinha(TDataSet& d) {
    // A row already in edit or insert is left alone, so values entered but not yet posted survive
    // a repeated call.
    if (emEdicao(d)) return;
    if (d.IsEmpty()) d.Append();
    else d.Edit();
}

// Runs after the handler the event already has.
void acrescentar(db::TDataSetNotifyEvent& Evento, db::TDataSetNotifyEvent Acao) {
    // The handler in place is captured by value in the new one, so repeated calls build a chain
    // that runs in the order it was added. What an earlier handler sets in the row is there when
    // Acao runs, and Acao can overwrite it.
    db::TDataSetNotifyEvent anterior = std::move(Evento);
    Evento = [anterior, Acao](TDataSet& d) {
        // An event that had no handler yields an empty function here, and calling that would
        // throw.
        if (anterior) anterior(d);
        Acao(d);
    };
}

// Gives the money columns of a new row an explicit 0 instead of null.
void zerar(TDataSet& d, std::initializer_list<const char*> Campos) {
    for (const char* c : Campos) d.FieldByName(c)->SetAsCurrency(rtl::Currency());
}

rtl::TStringList listaDe(std::initializer_list<const char*> Textos) {
    rtl::TStringList l;
    for (const char* t : Textos) l.Add(t);
    return l;
}

// A column storing the index of a code list and showing its text: the text
// at the stored index (the list's index error outside it); a text typed
// stores its index in the list, -1 when it is not there.
void ligarListaCodigos(TField& Campo, const rtl::TStringList& Lista) {
    // The list is captured by reference, so it must outlive the field. The callers pass the
    // function-level static lists below, which last until the program ends; a temporary list would
    // leave both handlers with a dangling reference.
    Campo.OnGetText = [&Lista](TField& c, std::string& t, bool) {
        t = c.IsNull() ? std::string() : Lista[c.AsInteger()];
    };
    // The reverse of the display: with ListaOrigensProcesso, "Secex/SRF" is stored as 3, and a
    // stored 3 is shown as "Secex/SRF".
    Campo.OnSetText = [&Lista](TField& c, const std::string& t) { c.SetAsInteger(Lista.IndexOf(t)); };
}

// The text of a code list's column: the code, " - " and its name; nothing
// for a null code.
template <class Enum>
void ligarCodigoDescricao(TField& Campo, Enum (*Converter)(bool&, std::string_view),
                          std::string (*Descrever)(Enum)) {
    Campo.OnGetText = [Converter, Descrever](TField& c, std::string& t, bool) {
        if (c.IsNull()) {
            t.clear();
            return;
        }
        // The stored code is shown as it is, even when the converter does not recognise it: such a
        // code appears followed by " - " and no name, so the value stays visible and no error is
        // raised on display.
        const std::string codigo = c.AsString();
        bool ok = false;
        const Enum v = Converter(ok, codigo);
        t = codigo + " - " + (ok ? Descrever(v) : std::string());
    };
}

// ligarCodigoDescricao needs a pointer to a function that takes the enum and returns a
// std::string; this wrapper has exactly that form for the payment forms.
std::string descricaoFormaPagamento(TpcnFormaPagamento v) { return FormaPagamentoParaDescricao(v); }

// A text of the texts register (inactive ones are not offered).
struct TTextoRegistrado {
    // Tells a missing or inactive text from one that exists with an empty title or body; the other
    // members mean something only when this is true.
    bool Achou = false;
    int Tipo = 0;
    std::string Titulo, Texto;
};

TTextoRegistrado textoRegistrado(db::TIBDatabase* bd, int Codigo) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // A null SITUACAO counts as 1, so texts saved without a status are still accepted.
        q.SQL().SetText("select TIPO, TITULO, TEXTO from TEXTOS where CODIGO = :CODIGO and coalesce(SITUACAO, 1) = 1");
        q.ParamByName("CODIGO")->SetAsInteger(Codigo);
        q.ExecQuery();
        TTextoRegistrado t;
        if (q.Eof()) return t;
        t.Achou = true;
        t.Tipo = q.Fields(0)->AsInteger();
        t.Titulo = q.Fields(1)->AsString();
        t.Texto = q.Fields(2)->AsString();
        return t;
    });
}

// The name of the person of that code; false when there is none.
bool nomePessoa(db::TIBDatabase* bd, int Codigo, std::string& Nome) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsInteger(Codigo);
        q.ExecQuery();
        // Nome is written only when the person exists; on false the caller's string keeps its old
        // value.
        if (q.Eof()) return false;
        Nome = q.Fields(0)->AsString();
        return true;
    });
}

// A register module made for one search and freed after it.
struct TModuloTemporario {
    TDMCadastro* Modulo;
    // Being a destructor, this also runs when the search is cancelled or an exception leaves the
    // method, so each way out of the scope frees the module.
    ~TModuloTemporario() { ui::Free(Modulo); }
};

}  // namespace

// ---- Code lists ------------------------------------------------------------------------------

const rtl::TStringList& TDMNotasFiscais::ListaOrigensProcesso() {
    // The position of each text is the number stored in ORIGEM, from 0 for "Sefaz" to 4 for
    // "Outros". Reordering the entries or inserting one in the middle would change the meaning of
    // saved rows. The list is static because the field handlers keep a reference to it.
    static const rtl::TStringList l =
        listaDe({"Sefaz", "Justiça Federal", "Justiça Estadual", "Secex/SRF", "Outros"});
    return l;
}
const rtl::TStringList& TDMNotasFiscais::ListaEmitentes() {
    // Stored by position: 0 is "Própria", the value a new row of dstNFDF starts with, and 1 is
    // "Terceiros".
    static const rtl::TStringList l = listaDe({"Própria", "Terceiros"});
    return l;
}
const rtl::TStringList& TDMNotasFiscais::ListaTiposDocumentoFiscal() {
    // Stored by position: 0 is "Entrada" and 1 is "Saída", the value a new row of dstNFDF starts
    // with.
    static const rtl::TStringList l = listaDe({"Entrada", "Saída"});
    return l;
}
const rtl::TStringList& TDMNotasFiscais::ListaCodigosDA() {
    // Stored by position in CODIGO_DA: 0 for the state document, 1 for "GNRE".
    static const rtl::TStringList l = listaDe({"Doc. Estadual de Arrec.", "GNRE"});
    return l;
}

std::unique_ptr<rtl::TStringList> TDMNotasFiscais::ListaTiposPagamento() {
    auto l = std::make_unique<rtl::TStringList>();
    // The blank first entry stands for no choice and moves the others down by one: "0 - À vista"
    // is at index 1 and "1 - A prazo" at index 2. An index of this list is therefore not the code
    // itself.
    for (const char* t : {"", "0 - À vista", "1 - A prazo"}) l->Add(t);
    return l;
}

std::unique_ptr<rtl::TStringList> TDMNotasFiscais::ListaTiposServicoISSQN() {
    auto l = std::make_unique<rtl::TStringList>();
    // The blank entry comes before the rows, so the first service type in CODIGO order is at index
    // 1. The positions follow that order, not the CODIGO values, which may have gaps.
    l->Add("");
    ConsultarLinhas(
        "select DESCRICAO from TIPO_SERVICO_ISSQN order by CODIGO", nullptr,
        [&](db::TIBSQL& q) { l->Add(q.Fields(0)->AsString()); }, FBancoDados);
    return l;
}

std::unique_ptr<rtl::TStringList> TDMNotasFiscais::ListaEnquadramentosIPI() {
    return ListaEnquadramentoIPI(false, FBancoDados);
}

// ---- Rules and defaults of the detail sets -------------------------------------------------

void TDMNotasFiscais::regraCNPJPagamento(TField& Campo) {
    Campo.OnValidate = [](TField& c) {
        // A null value passes, so the column can stay empty. Throwing inside OnValidate refuses
        // the value before it reaches the row.
        if (!c.IsNull() && !CPFCNPJValido(c.AsString())) throw rtl::Exception("CNPJ inválido");
    };
}

// Wires the handlers of the detail sets. The fields must exist by now, since they are looked up
// here. Events that may already have a handler go through acrescentar, while a plain assignment
// replaces what was there. Running this twice would chain the added handlers twice.
void TDMNotasFiscais::prepararDetalhes() {
    // New rows (the numbered sets already take the note and their number).
    acrescentar(dstPagamentos.OnNewRecord, [](TDataSet& d) { zerar(d, {"VALOR", "VALOR_TROCO"}); });
    acrescentar(dstNFDA.OnNewRecord, [](TDataSet& d) { zerar(d, {"VALOR"}); });
    // A new referenced document starts as "Saída" (1), issued by "Própria" (0), series "1"; the
    // two numbers are positions in the lists bound to these columns below.
    acrescentar(dstNFDF.OnNewRecord, [](TDataSet& d) {
        d.FieldByName("TIPO")->SetAsInteger(1);
        d.FieldByName("EMITENTE")->SetAsInteger(0);
        d.FieldByName("SERIE")->SetAsString("1");
    });
    // An adjustment takes its TEXTO from the current observation when the row is created, so
    // without an observation there would be nothing to tie it to. Throwing before the insert means
    // no half-made row is left to cancel.
    dstAjustesBenInc.BeforeInsert = [this](TDataSet&) {
        if (!dstObservacoes.Active() || dstObservacoes.IsEmpty())
            throw rtl::Exception("Para o lançamento do ajuste/benefício/incentivo é necessário o registro da "
                                 "observação do lançamento fiscal");
    };
    // The adjustments shown are the current observation's.
    for (db::TDataSetNotifyEvent* e : {&dstObservacoes.AfterScroll, &dstObservacoes.AfterPost, &dstObservacoes.AfterCancel})
        acrescentar(*e, [this](TDataSet& o) {
            // With observation text 12 current, the filter becomes "TEXTO = 12". Post and cancel
            // are covered besides scrolling because both can change the text of the current row
            // without moving to another one.
            dstAjustesBenInc.SetFilter("TEXTO = " + o.FieldByName("TEXTO")->AsString());
            dstAjustesBenInc.SetFiltered(true);
        });
    acrescentar(dstAjustesBenInc.OnNewRecord, [this](TDataSet& d) {
        // Taking the key of the current observation both links the adjustment to it and keeps the
        // new row inside the filter set above.
        d.FieldByName("TEXTO")->SetAsInteger(dstObservacoes.FieldByName("TEXTO")->AsInteger());
        zerar(d, {"BASECALC_ICMS", "ALIQ_ICMS", "VALOR_ICMS", "VALOR_OUTROS"});
    });
    // Instalments come from the note's generation and billing only.
    dstParcelas.BeforeInsert = [](TDataSet&) { rtl::Abort(); };

    // Payments.
    TField* tipo = dstPagamentos.FieldByName("TIPO_PAGAMENTO");
    // The code is shown before its name, and the converter's result is used as an index into
    // nomes, so the order of the names must match the values it returns. An empty code shows
    // nothing and skips the lookup.
    tipo->OnGetText = [](TField& c, std::string& t, bool) {
        static const char* const nomes[] = {"Á vista", "A prazo", "Outros"};
        const std::string codigo = c.AsString();
        t = codigo.empty() ? std::string() : codigo + " - " + nomes[CodigoParaIndicadorPagamento(codigo)];
    };
    // Undoes the display form by keeping the first character alone: "1 - A prazo" is stored as
    // "1".
    tipo->OnSetText = [](TField& c, const std::string& t) { c.SetAsString(rtl::Copy(t, 1, 1)); };
    ligarCodigoDescricao<TpcnFormaPagamento>(*dstPagamentos.FieldByName("FORMA_PAGAMENTO"), StrParaFormaPagamento,
                                             descricaoFormaPagamento);
    ligarCodigoDescricao<TpcnBandeiraCartao>(*dstPagamentos.FieldByName("BANDEIRA_CARTAO"), StrParaBandeiraCartao,
                                             BandeiraCartaoParaDescricao);
    regraCNPJPagamento(*dstPagamentos.FieldByName("CNPJ_OPERADORA_CARTAO"));

    // Texts and adjustments.
    for (db::TIBDataSet* d : {&dstInfoComplementar, &dstObservacoes})
        d->FieldByName("TEXTO")->OnValidate = [this](TField& c) { textoValidate(c); };
    dstAjustesBenInc.FieldByName("COD_AJUSTE")->OnSetText = [](TField& c, const std::string& t) {
        // Keeps the code in front of the first blank, so a picked "ABC1 Description" is stored as
        // "ABC1". A text without a blank, or one that begins with a blank, is stored whole.
        const size_t branco = t.find(' ');
        c.SetAsString(branco == std::string::npos || branco == 0 ? t : t.substr(0, branco));
    };
    for (const char* c : {"BASECALC_ICMS", "ALIQ_ICMS"})
        dstAjustesBenInc.FieldByName(c)->OnChange = [](TField& f) {
            // Changing either the base or the rate recalculates the tax: a base of 200.00 at 18
            // gives 200 × 18 / 100 = 36.00. A VALOR_ICMS entered by hand therefore lasts until one
            // of the two changes again.
            TDataSet& d = f.DataSet();
            d.FieldByName("VALOR_ICMS")->SetAsCurrency(r2(TValorExato(d.FieldByName("BASECALC_ICMS")->AsCurrency()) *
                                                          TValorExato(d.FieldByName("ALIQ_ICMS")->AsCurrency()) / 100));
        };

    // Referenced documents and processes.
    ligarListaCodigos(*dstNFDA.FieldByName("CODIGO_DA"), ListaCodigosDA());
    ligarListaCodigos(*dstNFProcessos.FieldByName("ORIGEM"), ListaOrigensProcesso());
    ligarListaCodigos(*dstNFDF.FieldByName("TIPO"), ListaTiposDocumentoFiscal());
    ligarListaCodigos(*dstNFDF.FieldByName("EMITENTE"), ListaEmitentes());
    // The code and the name of the person keep each other in step: each validation may write the
    // other column, and FNomePessoaDF stops the two from calling each other without end.
    dstNFDF.FieldByName("PESSOA")->OnValidate = [this](TField& c) { pessoaDFValidate(c); };
    dstNFDF.FieldByName("NOME_RAZAOSOCIAL")->OnValidate = [this](TField& c) { nomeDFValidate(c); };

    // Pesticide prescriptions and the intermediary.
    TField* emitente = dstDefensivoAgro.FieldByName("CPF_EMITENTE");
    // The CPF/CNPJ entry of the note (formatted; empty clears).
    emitente->OnSetText = dstIntermediador.FieldByName("CPF_CNPJ")->OnSetText;
    emitente->OnValidate = [](TField& c) {
        if (!c.IsNull() && !rtl::ValidarCPF(c.AsString())) throw rtl::Exception("CPF inválido");
    };
    dstIntermediador.FieldByName("CPF_CNPJ")->OnValidate = [this](TField& c) { cpfCnpjIntermediadorValidate(c); };

    // Without a delivery elsewhere the delivery place goes (its CPF/CNPJ
    // cleared clears the rest).
    TabelaPrincipal.FieldByName("TEM_LOCAL_ENTREGA")->OnChange = [this](TField& c) {
        // Acts only when the flag becomes 0 and there is an open delivery row to empty. A set that
        // is closed or has no row is left so, which keeps editarLinha from appending a row just to
        // clear it.
        if (c.AsInteger() != 0 || !dstLocalEntrega.Active() || dstLocalEntrega.IsEmpty()) return;
        editarLinha(dstLocalEntrega);
        dstLocalEntrega.FieldByName("CPF_CNPJ")->Clear();
    };
    // The note put in edit: its side rows are ready for the screen.
    acrescentar(TabelaPrincipal.AfterEdit, [this](TDataSet&) { prepararNota(); });
    TabelaPrincipal.AfterClose = [this](TDataSet&) {
        if (tblAjustesICMS.Active()) tblAjustesICMS.Close();
    };
}

void TDMNotasFiscais::TabelaPrincipalAfterOpen(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterOpen(DataSet);
    // The text lists are reloaded each time the note's set opens, after the inherited work is
    // done.
    AtualizarListaInfoComplementar();
    AtualizarListaObservacoes();
}

// Runs from the note's AfterEdit, when the state checks in these methods already see the note in
// edit. The intermediary is not prepared here; its row is made when PesquisarIntermediador picks
// someone.
void TDMNotasFiscais::prepararNota() {
    PrepararLocalEntrega();
    PrepararLocalRetirada();
    PrepararTransportador();
    PrepararRetencao();
}

// Copies the type, title and body of the registered text into the row as soon as its code is set.
// That is why adicionarTexto assigns TEXTO and nothing else. An unknown or inactive code is
// refused; a null one changes nothing.
void TDMNotasFiscais::textoValidate(TField& Campo) {
    if (Campo.IsNull()) return;
    const TTextoRegistrado t = textoRegistrado(FBancoDados, Campo.AsInteger());
    if (!t.Achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    TDataSet& d = Campo.DataSet();
    d.FieldByName("TIPO")->SetAsInteger(t.Tipo);
    AtribuirTexto(d.FieldByName("TITULO"), t.Titulo);
    AtribuirTexto(d.FieldByName("TX_TEXTO"), t.Texto);
}

void TDMNotasFiscais::pessoaDFValidate(TField& Campo) {
    if (Campo.IsNull()) return;
    std::string nome;
    if (!nomePessoa(FBancoDados, Campo.AsInteger(), nome))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    // Must be set before the name is written: when that write validates NOME_RAZAOSOCIAL,
    // nomeDFValidate finds the same name and returns instead of starting a search.
    FNomePessoaDF = nome;
    AtribuirTexto(Campo.DataSet().FieldByName("NOME_RAZAOSOCIAL"), nome);
}

void TDMNotasFiscais::nomeDFValidate(TField& Campo) {
    // The name last taken from the register needs no check. This also ends the nested validation
    // when the code's validation fills the name or when the last line below restores it.
    if (Campo.AsString() == FNomePessoaDF) return;
    TDMPessoas2& p = pessoas();
    if (p.Localizar("NOME_RAZAOSOCIAL", Campo.AsString(), 2, true) && ModuloTemRegistro(&p)) {
        // Setting the code runs pessoaDFValidate, which puts the registered name in place of what
        // was typed.
        Campo.DataSet().FieldByName("PESSOA")->SetAsInteger(p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        return;
    }
    // Nobody was found or chosen, so the last accepted name comes back and the row never shows a
    // name that disagrees with PESSOA.
    AtribuirTexto(&Campo, FNomePessoaDF);
}

void TDMNotasFiscais::cpfCnpjIntermediadorValidate(TField& Campo) {
    TDataSet& d = Campo.DataSet();
    if (Campo.IsNull()) {
        // Removing the document removes the name and identifier that belonged to it.
        d.FieldByName("NOME")->Clear();
        d.FieldByName("IDENTIFICADOR")->Clear();
        return;
    }
    const std::string cnpj = Campo.AsString();
    // Only digits are counted, so punctuation does not matter. The length test keeps out an
    // 11-digit CPF, although the column is named for both: the intermediary must be a company.
    if (rtl::SomenteNumeros(cnpj).size() < 14 || !rtl::ValidarCNPJ(cnpj)) throw rtl::Exception("CNPJ inválido");
    // A valid number is not enough; it must also belong to a registered person, whose name is then
    // copied into the row.
    const TPessoaNota p = PessoaPorDocumento(FBancoDados, cnpj);
    if (!p.Achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {std::string("CNPJ"), cnpj}));
    AtribuirTexto(d.FieldByName("NOME"), p.Nome);
}

// ---- Texts of the note ---------------------------------------------------------------------

void TDMNotasFiscais::adicionarTexto(db::TIBDataSet& d, int Texto, const char* JaAdicionado) {
    // Both lists are rows of one table keyed by the note and the text: a
    // text already in either list is refused here, not by the save.
    struct Lista {
        db::TIBDataSet* d;
        const char* mensagem;
    };
    for (const Lista& l : {Lista{&dstInfoComplementar, "Informação complementar já está adicionada à lista"},
                           Lista{&dstObservacoes, "Observação já está adicionada à lista"}}) {
        // A list that is closed or empty is passed over. When Locate finds the text it also moves
        // that list to the row, so the duplicate is the current one when the message appears. The
        // message names the list that holds the text, which may not be the one being added to.
        if (l.d->Active() && !l.d->IsEmpty() && l.d->Locate("TEXTO", rtl::Variant(Texto)))
            throw rtl::Exception(l.d == &d ? JaAdicionado : l.mensagem);
    }
    d.Append();
    // Setting TEXTO can throw from textoValidate, and Post can fail too. Cancel then drops the
    // unfinished row so the set does not stay in insert, and the error goes on to the caller.
    try {
        d.FieldByName("TEXTO")->SetAsInteger(Texto);
        d.Post();
    } catch (...) {
        d.Cancel();
        throw;
    }
}

void TDMNotasFiscais::AdicionarInfoComplementar(int Texto) {
    adicionarTexto(dstInfoComplementar, Texto, "Informação complementar já está adicionada à lista");
}
void TDMNotasFiscais::AdicionarObservacao(int Texto) {
    adicionarTexto(dstObservacoes, Texto, "Observação já está adicionada à lista");
}
void TDMNotasFiscais::ExcluirInfoComplementar() {
    if (dstInfoComplementar.Active() && !dstInfoComplementar.IsEmpty()) dstInfoComplementar.Delete();
}
void TDMNotasFiscais::ExcluirObservacao() {
    if (dstObservacoes.Active() && !dstObservacoes.IsEmpty()) dstObservacoes.Delete();
}
void TDMNotasFiscais::AtualizarListaInfoComplementar() {
    // Closing and opening again runs the query afresh, so texts registered since the last load
    // appear.
    qyInfoComplementar.Close();
    qyInfoComplementar.Open();
}
void TDMNotasFiscais::AtualizarListaObservacoes() {
    qyObservacoes.Close();
    qyObservacoes.Open();
}

// ---- Look-up registers -----------------------------------------------------------------------

namespace {
template <class T>
T& registro(T*& Modulo, ui::TComponent* Dono, bool Interno, db::TIBDatabase* bd) {
    // The module is created on first use and kept in the caller's pointer, so later searches reuse
    // the same one along with any state set on it. Dono is its owner.
    if (!Modulo) {
        Modulo = ui::New<T>(Dono, bd, Interno);
    }
    return *Modulo;
}
}  // namespace

TDMPessoas2& TDMNotasFiscais::pessoas() { return registro(FDMPessoas, this, false, FBancoDados); }
TDMCidades& TDMNotasFiscais::cidades() { return registro(FDMCidades, this, false, FBancoDados); }
TDMFuncionarios& TDMNotasFiscais::funcionarios() { return registro(FDMFuncionarios, this, true, FBancoDados); }
TDMEndereco& TDMNotasFiscais::enderecos() { return registro(FDMEndereco, this, true, FBancoDados); }

// ---- Searches --------------------------------------------------------------------------------

namespace {
// The register's search; true when a row was chosen.
bool escolher(TDMCadastro& m) { return m.Pesquisar() && ModuloTemRegistro(&m); }
std::string campo(TDMCadastro& m, const char* c) { return m.TabelaPrincipal.FieldByName(c)->AsString(); }
}  // namespace

void TDMNotasFiscais::PesquisarDestinatario() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    TDMPessoas2& p = pessoas();
    if (!escolher(p)) return;
    // Entered as text rather than with SetAsString, so the column's own entry handler takes part
    // as it does for typing.
    TabelaPrincipal.FieldByName("CPFCNPJ_DESTINATARIO")->SetText(campo(p, "CPF_CNPJ"));
}

void TDMNotasFiscais::PesquisarCEST() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal) || TabelaDetalhe.IsEmpty()) return;
    TDMCEST& m = registro(FDMCEST, this, true, FBancoDados);
    if (!escolher(m)) return;
    // The item goes into edit only after a row is chosen, so a cancelled search leaves it
    // untouched. The emptiness check above means an existing item is edited and none is appended.
    editarLinha(TabelaDetalhe);
    TabelaDetalhe.FieldByName("CEST")->SetAsString(campo(m, "CODIGO"));
}

void TDMNotasFiscais::PesquisarNCM() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal) || TabelaDetalhe.IsEmpty()) return;
    TDMNCM& m = registro(FDMNCM, this, true, FBancoDados);
    m.SetModoLista(true);
    if (!escolher(m)) return;
    editarLinha(TabelaDetalhe);
    TabelaDetalhe.FieldByName("CLASS_FISCAL")->SetAsString(campo(m, "CODIGO"));
}

void TDMNotasFiscais::AdicionarChaveReferenciada(int Tipo) {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal) || !dstNFNFe.Active()) return;
    std::string chave;
    if (Tipo == 0) {
        // A second module of this same class serves as the register of issued notes. It is created
        // only when this search is first used, so making one module does not make another in turn.
        TDMNotasFiscais& m = registro(FDMNotasReferenciadas, this, true, FBancoDados);
        if (!escolher(m)) return;
        chave = campo(m, "NFE_CHAVE");
    } else {
        if (!FDMComprasReferenciadas) {
            // The purchases module comes from a service interface, so this unit needs no knowledge
            // of its class; it is kept for later calls like the other registers.
            FDMComprasReferenciadas = ServicosCompras().CriarDMCompras(this, FBancoDados);
        }
        if (!escolher(*FDMComprasReferenciadas)) return;
        chave = campo(*FDMComprasReferenciadas, "CHAVE_DFE");
    }
    // Reduces the key to its digits before the test, so a value holding only punctuation or blanks
    // counts as no key.
    chave = rtl::SomenteNumeros(chave);
    if (chave.empty()) throw rtl::Exception("Não há chave associada à nota selecionada");
    editarLinha(dstNFNFe);
    dstNFNFe.FieldByName("CHAVE_NFE")->SetAsString(chave);
    dstNFNFe.Post();
}

void TDMNotasFiscais::PesquisarCidadeServico() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal) || !dstServicos.Active() || dstServicos.IsEmpty())
        return;
    TDMCidades& c = cidades();
    if (!escolher(c)) return;
    editarLinha(dstServicos);
    dstServicos.FieldByName("CIDADE_OCORRENCIA")->SetAsString(campo(c, "CIDADE"));
    dstServicos.FieldByName("UF_OCORRENCIA")->SetAsString(campo(c, "UF"));
}

void TDMNotasFiscais::PesquisarLocalEmbarque() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    TDMCidades& c = cidades();
    if (!escolher(c)) return;
    TabelaPrincipal.FieldByName("LOCAL_EMBARQUE")->SetAsString(campo(c, "CIDADE"));
    TabelaPrincipal.FieldByName("UF_EMBARQUE")->SetAsString(campo(c, "UF"));
}

void TDMNotasFiscais::PesquisarEnderecoDestinatario() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    TDMEndereco& e = enderecos();
    // Must come before the search, which is then about the recipient's addresses. The register is
    // shared with PesquisarEnderecoEntrega, so the person left by an earlier call has to be
    // replaced each time.
    e.SetPessoa(TabelaPrincipal.FieldByName("CODIGO_DESTINATARIO")->AsInteger());
    if (!escolher(e)) return;
    // Each pair is the note's column followed by the address column it is filled from. The
    // municipality takes the city's name, not its code.
    static const char* const pares[][2] = {
        {"CEP_DESTINATARIO", "CEP"},           {"LOGRADOURO_DESTINATARIO", "LOGRADOURO"},
        {"NUMERO_DESTINATARIO", "NUMERO"},     {"COMPLEMENTO_DESTINATARIO", "COMPLEMENTO"},
        {"BAIRRO_DESTINATARIO", "BAIRRO"},     {"MUNICIPIO_DESTINATARIO", "NOME_CIDADE"},
        {"UF_DESTINATARIO", "UF"}};
    for (const auto& p : pares) AtribuirTexto(TabelaPrincipal.FieldByName(p[0]), campo(e, p[1]));
}

void TDMNotasFiscais::PesquisarEnderecoEntrega() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    // Opens the delivery set and puts its row in edit, so that the document already entered can be
    // read from it below.
    PrepararLocalEntrega();
    const std::string documento =
        FormatarCPFCNPJNota(rtl::SomenteNumeros(dstLocalEntrega.FieldByName("CPF_CNPJ")->AsString()));
    const TPessoaNota pessoa =
        documento.empty() ? TPessoaNota{} : PessoaPorDocumento(FBancoDados, documento);
    TDMEndereco& e = enderecos();
    // The addresses offered belong to the person of the delivery document when that document is
    // registered. With no document, or one that matches nobody, the recipient's addresses are
    // offered instead.
    e.SetPessoa(pessoa.Achou ? pessoa.Codigo : TabelaPrincipal.FieldByName("CODIGO_DESTINATARIO")->AsInteger());
    if (!escolher(e)) return;
    TDataSet& d = dstLocalEntrega;
    editarLinha(d);
    // The postal code is stored as digits only: "12345-678" becomes "12345678".
    AtribuirTexto(d.FieldByName("CEP"), rtl::SomenteNumeros(campo(e, "CEP")));
    for (const char* c : {"LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "UF"})
        AtribuirTexto(d.FieldByName(c), campo(e, c));
    AtribuirTexto(d.FieldByName("CIDADE"), campo(e, "NOME_CIDADE"));
}

void TDMNotasFiscais::PesquisarLocalEntrega() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    TDMPessoas2& p = pessoas();
    if (!escolher(p)) return;
    // Prepared only after a person is chosen, so a cancelled search does not create a delivery
    // row.
    PrepararLocalEntrega();
    TDataSet& d = dstLocalEntrega;
    // The document goes in before the name and address, so anything its handlers do to the other
    // columns is followed by the chosen person's data.
    d.FieldByName("CPF_CNPJ")->SetText(campo(p, "CPF_CNPJ"));
    AtribuirTexto(d.FieldByName("NOME"), campo(p, "NOME_RAZAOSOCIAL"));
    for (const char* c : {"LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "UF"})
        AtribuirTexto(d.FieldByName(c), campo(p, c));
    AtribuirTexto(d.FieldByName("CEP"), rtl::SomenteNumeros(campo(p, "CEP")));
    AtribuirTexto(d.FieldByName("CIDADE"), campo(p, "NOME_CIDADE"));
}

void TDMNotasFiscais::PesquisarIntermediador() {
    if (!TabelaPrincipal.Active() || !emEdicao(TabelaPrincipal)) return;
    TDMFuncionarios& f = funcionarios();
    if (!escolher(f)) return;
    PrepararIntermediador();
    // Setting the document runs cpfCnpjIntermediadorValidate: the chosen employee must carry the
    // CNPJ of a registered person, and NOME is filled from that person.
    dstIntermediador.FieldByName("CPF_CNPJ")->SetText(campo(f, "CPF_CNPJ"));
}

void TDMNotasFiscais::PesquisarChaveReferenciada(int Origem) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !emEdicao(TabelaPrincipal)) return;
    // Unlike AdicionarChaveReferenciada, this search uses a module without an owner that lives for
    // this call alone. The holder exists before the module is made, so it is freed on each way
    // out.
    TModuloTemporario m{nullptr};
    const char* coluna = "NFE_CHAVE";
    if (Origem == 0) {
        m.Modulo = ui::New<TDMNotasFiscais>(nullptr, FBancoDados);
    } else {
        m.Modulo = ServicosCompras().CriarDMCompras(nullptr, FBancoDados);
        m.Modulo->SetModoInterno(true);
        coluna = "CHAVE_DFE";
    }
    if (!escolher(*m.Modulo)) return;
    // The key is copied into a string here, so it no longer depends on the module.
    const std::string chave = rtl::SomenteNumeros(campo(*m.Modulo, coluna));
    if (chave.empty()) throw rtl::Exception("Não há chave associada à nota selecionada");
    editarLinha(dstNFNFe);
    // The row stays in edit for the user to continue; AdicionarChaveReferenciada posts it instead.
    dstNFNFe.FieldByName("CHAVE_NFE")->SetAsString(chave);
}

// ---- Side rows prepared for the screen ----------------------------------------------------

void TDMNotasFiscais::prepararLinha(db::TIBDataSet& d, void (TDMNotasFiscais::*Abrir)()) {
    (this->*Abrir)();
    // Comes after the opening, because a closed set can be neither edited nor appended to. An
    // empty set gets a new row here.
    editarLinha(d);
}

void TDMNotasFiscais::PrepararLocalEntrega() {
    if (emEdicao(TabelaPrincipal)) prepararLinha(dstLocalEntrega, &TDMNotasFiscais::AbrirLocalEntrega);
}
void TDMNotasFiscais::PrepararLocalRetirada() {
    if (emEdicao(TabelaPrincipal)) prepararLinha(dstLocalRetirada, &TDMNotasFiscais::AbrirLocalRetirada);
}
void TDMNotasFiscais::PrepararIntermediador() {
    if (emEdicao(TabelaPrincipal)) prepararLinha(dstIntermediador, &TDMNotasFiscais::AbrirIntermediador);
}
// Does not look at the state of the note, unlike the methods above; prepararNota calls it once the
// note is in edit.
void TDMNotasFiscais::PrepararRetencao() { prepararLinha(dstRetencao, &TDMNotasFiscais::AbrirRetencao); }

void TDMNotasFiscais::PrepararTransportador() {
    if (!emEdicao(TabelaPrincipal)) return;
    AbrirTransportador();
    TDataSet& d = dstTransportador;
    // The row wanted is the one with TIPO_ENVIO 1. If it is already in edit, its pending values
    // are kept.
    if (emEdicao(d) && d.FieldByName("TIPO_ENVIO")->AsInteger() == 1) return;
    // Another row in edit is posted first, so its values are saved explicitly before the search
    // below moves away from it.
    if (emEdicao(d)) d.Post();
    if (!d.IsEmpty() && d.Locate("TIPO_ENVIO", rtl::Variant(1))) {
        d.Edit();
        return;
    }
    d.Append();
    // Marks the new row, so the next call finds it with the checks above instead of appending a
    // second one.
    d.FieldByName("TIPO_ENVIO")->SetAsInteger(1);
}

void TDMNotasFiscais::PrepararRepositorioXML() {
    // Outside an edit of the note nothing is opened or created.
    if (emEdicao(TabelaPrincipal)) prepararRepositorio();
}

}  // namespace quarv
