// The look-ups of the entry window: the searches of its sender, carrier,
// instalment and freight boxes, and the names typed in place of their codes.
// Each search window is the register's own; the code chosen goes into the
// entry's field and that field's rules do the rest. A typed name reaches the
// register's search as text to search for (bound by the search, never part
// of a statement).
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CaixasDespesaGrupo.h"
#include "registers/CentroCustoDados.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using namespace compras;
using db::TDataSetState;

namespace {

// Each name query takes the one parameter :CODIGO and yields one column, since nomeDoCodigo binds
// by that name and reads field 0 only.
const char* const kNomePessoa = "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO";
const char* const kDescricaoCentroCusto = "select DESCRICAO from CENTRO_CUSTO where CODIGO = :CODIGO";
const char* const kNomeCidade = "select CIDADE from CIDADES where CODIGO = :CODIGO";
const char* const kUFCidade = "select UF from CIDADES where CODIGO = :CODIGO";

// The columns whose distinct values fill the window's lists.
struct TColunaDistinta {
    const char* Tabela;
    const char* Coluna;
};
// A table or column name cannot be a bound parameter, so CarregarValoresDistintos puts these
// constants into its statement. A new list needs its pair added here, or the call throws.
constexpr TColunaDistinta kColunasDistintas[] = {{"COMPRAS", "DESTINO"}, {"DESPESA", "DESPESA"}, {"GRUPO", "GRUPO"}};

}  // namespace

// ---- The registers of the look-ups ----

TDMContatos& TDMCompras::remetentes() { return ModuloPesquisa(FDMRemetentes, FBancoDados); }
// The same class as the sender's register but a module of its own, so a filter set for one search
// does not reach the other.
TDMContatos& TDMCompras::convenios() { return ModuloPesquisa(FDMConvenios, FBancoDados); }
TDMTransportadores& TDMCompras::transportadores() { return ModuloPesquisa(FDMTransportadores, FBancoDados); }
TDMFuncionarios& TDMCompras::funcionarios() { return ModuloPesquisa(FDMFuncionarios, FBancoDados); }
TDMCentroCusto& TDMCompras::centrosCusto() { return ModuloPesquisa(FDMCentroCusto, FBancoDados); }
TDMCidades& TDMCompras::cidades() { return ModuloPesquisa(FDMCidades, FBancoDados); }

TDMFormaPagamento& TDMCompras::formasPagamento() {
    // Read before ModuloPesquisa fills the pointer. The setting is applied only when the module is
    // first made, and again after liberarPesquisas has emptied the field.
    const bool nova = !FDMFormaPagamento;
    TDMFormaPagamento& m = ModuloPesquisa(FDMFormaPagamento, FBancoDados);
    if (nova) m.SetMostrarInativos(false);
    return m;
}

TDMContas& TDMCompras::contas() {
    const bool nova = !FDMContas;
    TDMContas& m = ModuloPesquisa(FDMContas, FBancoDados);
    if (nova) m.SetMostrarSaldos(false);
    return m;
}

// Each pointer goes back to null, so the next look-up makes its module anew. References got
// earlier from the accessors must not be used after this.
void TDMCompras::liberarPesquisas() {
    ui::FreeAndNil(FDMRemetentes);
    ui::FreeAndNil(FDMConvenios);
    ui::FreeAndNil(FDMTransportadores);
    ui::FreeAndNil(FDMFormaPagamento);
    ui::FreeAndNil(FDMContas);
    ui::FreeAndNil(FDMFuncionarios);
    ui::FreeAndNil(FDMCentroCusto);
    ui::FreeAndNil(FDMCidades);
}

void TDMCompras::atualizarBancoPesquisas() {
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMRemetentes, FDMConvenios, FDMTransportadores,
                                                             FDMFormaPagamento, FDMContas, FDMFuncionarios,
                                                             FDMCentroCusto, FDMCidades})
        if (m) m->SetBancoDados(FBancoDados);
}

// ---- Names ----

void TDMCompras::escreverNome(db::TField& Campo, const rtl::Variant& Valor) {
    // FEscritaInterna is the counter nomeDigitado tests, which lets it tell the module's own
    // writes from typed text.
    AtribuirCalculado(Campo, Valor, FEscritaInterna);
}

// A null code runs no query, and a code without a row leaves the result as empty as a null one.
// The code is bound from its field, so integer codes and text ones such as 'CPRAS' share this
// function.
rtl::Variant TDMCompras::nomeDoCodigo(const char* SQLNome, const db::TField& Codigo) {
    rtl::Variant nome;
    if (Codigo.IsNull()) return nome;
    ConsultarLinhas(
        SQLNome, [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->AssignField(Codigo); },
        [&](db::TIBSQL& q) { nome = q.Fields(0)->AsVariant(); }, FBancoDados);
    return nome;
}

// Runs from the name field's OnChange and never keeps the typed text as a new name: it only serves
// to find a code. With code 7001 and "FORNECEDOR" typed, the text differs from the stored
// "FORNECEDOR UM", so the register is searched on it; the code chosen is written, and the name
// shown is then that code's.
void TDMCompras::nomeDigitado(db::TField& Nome, db::TField& Codigo, const std::function<TDMCadastro&()>& Modulo,
                              const char* ColunaNome, const char* SQLNome) {
    if (FEscritaInterna > 0 || FModoInterno) return;
    const std::string texto = aparar(Nome.AsString());
    // Trimmed and compared without case: "fornecedor um" over "FORNECEDOR UM" opens no search. A
    // blank name with no code ends here too.
    if (rtl::SameText(texto, aparar(nomeDoCodigo(SQLNome, Codigo).AsString()))) return;
    // Reads the code again on each call, so after a choice it compares with the new code's name.
    // Null is compared apart because a null and an empty text read the same through AsString.
    auto nomeDeVolta = [&] {
        const rtl::Variant nome = nomeDoCodigo(SQLNome, Codigo);
        if (Nome.IsNull() != nome.IsNull() || Nome.AsString() != nome.AsString()) escreverNome(Nome, nome);
    };
    try {
        // An emptied name searches nothing and does not clear the code; nomeDeVolta then puts the
        // code's name back.
        TDMCadastro* m = texto.empty() ? nullptr : &Modulo();
        if (m && m->Localizar(ColunaNome, texto, 2, true) && ModuloTemRegistro(m))
            Codigo.SetAsVariant(m->TabelaPrincipal.FieldByName("CODIGO")->AsVariant());   // its rules write the name
    } catch (...) {
        // The code's own rules may refuse the choice by throwing. The name is restored first, so
        // the field does not keep the typed text beside the old code.
        nomeDeVolta();
        throw;
    }
    nomeDeVolta();
}

void TDMCompras::ligarNomesDigitados() {
    auto ligar = [this](db::TDataSet& ds, const char* nome, const char* codigo,
                        std::function<TDMCadastro&()> modulo, const char* coluna, const char* sql) {
        db::TField* c = ds.FieldByName(codigo);
        // The handler keeps the code's field and the coluna and sql pointers for as long as it is
        // attached. Those two must therefore be literals or constants, and the fields must outlive
        // the handler.
        ds.FieldByName(nome)->OnChange = [this, c, modulo = std::move(modulo), coluna, sql](db::TField& f) {
            nomeDigitado(f, *c, modulo, coluna, sql);
        };
    };
    // The return type is spelled out because a plain lambda would deduce a value, not a reference.
    // Passing a function also delays making the register until a name is really searched.
    ligar(TabelaPrincipal, "NOME_FORNECEDOR", "FORNECEDOR", [this]() -> TDMCadastro& { return remetentes(); },
          "NOME_RAZAOSOCIAL", kNomePessoa);
    ligar(TabelaPrincipal, "NOME_TRANSPORTADOR", "TRANSPORTADOR",
          [this]() -> TDMCadastro& { return transportadores(); }, "NOME_RAZAOSOCIAL", kNomePessoa);
    ligar(dstParcelamento, "NOME_RESPONSAVEL", "RESPONSAVEL", [this]() -> TDMCadastro& { return funcionarios(); },
          "NOME_RAZAOSOCIAL", kNomePessoa);
    ligar(dstParcelamento, "NOME_CONVENIO", "CONVENIO", [this]() -> TDMCadastro& { return convenios(); },
          "NOME_RAZAOSOCIAL", kNomePessoa);
    ligar(dstParcelamento, "DESCRICAO_CCUSTO", "CENTRO_CUSTO", [this]() -> TDMCadastro& { return centrosCusto(); },
          "DESCRICAO", kDescricaoCentroCusto);
    for (const char* lado : {"ORIGEM", "DESTINO"}) {
        const std::string codigo = std::string("CIDADE_") + lado;
        auto modulo = [this]() -> TDMCadastro& { return cidades(); };
        // The temporary strings are enough for the field names, which ligar uses only during the
        // call.
        ligar(dstEntradaFrete, (std::string("NOME_CIDADE_") + lado).c_str(), codigo.c_str(), modulo, "CIDADE",
              kNomeCidade);
        // Name and state watch the same city code: typing "SP" searches the UF column, and the
        // city chosen there replaces the one before.
        ligar(dstEntradaFrete, (std::string("UF_") + lado).c_str(), codigo.c_str(), modulo, "UF", kUFCidade);
    }
}

// ---- Searches ----

void TDMCompras::PesquisarFornecedor() {
    if (FModoInterno || !EmEdicao()) return;
    TDMContatos& m = remetentes();
    if (!PesquisarComAjuste(m, &TDMContatos::SetOcultarInativos, true, m.FOcultarInativos)) return;
    // A second check on the person chosen, made before FORNECEDOR is touched, so a refusal leaves
    // the entry's sender as it was. A register without the column skips it.
    if (db::TField* s = m.TabelaPrincipal.FindField("SITUACAO"); s && s->AsInteger() == 1)
        throw rtl::Exception("Remetente inativo");
    TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMCompras::PesquisarTransportador() {
    if (FModoInterno || !EmEdicao()) return;
    TDMTransportadores& m = transportadores();
    if (m.Pesquisar() && ModuloTemRegistro(&m))
        TabelaPrincipal.FieldByName("TRANSPORTADOR")->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

// Callers test this before they ask for a register, so a refused search does not even create the
// module.
bool TDMCompras::podePesquisarParcela() {
    return !FModoInterno && EmEdicao() && dstParcelamento.Active() && !dstParcelamento.IsEmpty();
}

void TDMCompras::pesquisarParcela(TDMCadastro& Modulo, const char* Campo) {
    if (!Modulo.Pesquisar() || !ModuloTemRegistro(&Modulo)) return;
    // Comes after the search, so giving up leaves the instalment browsing. One already being
    // inserted or edited stays in that state, and the post is left to the caller.
    if (dstParcelamento.State() == TDataSetState::dsBrowse) dstParcelamento.Edit();
    dstParcelamento.FieldByName(Campo)->SetAsVariant(Modulo.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMCompras::PesquisarFormaPagamento() {
    if (podePesquisarParcela()) pesquisarParcela(formasPagamento(), "FORMA_PAGAMENTO");
}

void TDMCompras::PesquisarResponsavel() {
    if (podePesquisarParcela()) pesquisarParcela(funcionarios(), "RESPONSAVEL");
}

void TDMCompras::PesquisarConvenio() {
    if (podePesquisarParcela()) pesquisarParcela(convenios(), "CONVENIO");
}

void TDMCompras::PesquisarCentroCusto() {
    if (podePesquisarParcela()) pesquisarParcela(centrosCusto(), "CENTRO_CUSTO");
}

std::string TDMCompras::TiposContaParcela() {
    // With no instalment to ask, the answer is "CBO", the text lerConta takes as no restriction.
    if (!dstParcelamento.Active() || dstParcelamento.IsEmpty()) return "CBO";
    return TiposContaFormaPagamento(dstParcelamento.FieldByName("FORMA_PAGAMENTO")->AsInteger(), FBancoDados);
}

void TDMCompras::PesquisarConta() {
    if (!podePesquisarParcela()) return;
    TDMContas& m = contas();
    // Set at every search, since the module is kept between calls and the instalment's method may
    // have changed.
    m.SetTiposConta(TiposContaParcela());
    int codigo = -1;
    std::string numero;
    // A zero or negative code counts as no choice, and the instalment is not put in edit.
    if (!m.SelecionarConta(codigo, numero) || codigo <= 0) return;
    if (dstParcelamento.State() == TDataSetState::dsBrowse) dstParcelamento.Edit();
    dstParcelamento.FieldByName("CONTA")->SetAsInteger(codigo);
}

// A negative Codigo means search by Numero; zero and above search by code. The three outputs are
// written only when the result is true.
bool TDMCompras::lerConta(int Codigo, const std::string& Numero, const std::string& Tipos, int& CodigoLido,
                          std::string& NumeroLido, std::string& Descricao) {
    const bool porNumero = Codigo < 0;
    // The description is the bank's name when the account has a bank with one, otherwise its own.
    // Ordering by code makes the lowest accepted code win when a number repeats.
    const std::string sql = std::string(
                                "select CT.CODIGO, CT.NUMERO, iif(BA.NOME is null, CT.DESCRICAO, BA.NOME), CT.TIPO "
                                "from CONTAS CT left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO) ") +
                            (porNumero ? "where CT.NUMERO = :N order by CT.CODIGO" : "where CT.CODIGO = :C");
    bool achou = false;
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            if (porNumero) q.ParamByName("N")->SetAsString(Numero);
            else q.ParamByName("C")->SetAsInteger(Codigo);
        },
        [&](db::TIBSQL& q) {
            const std::string tipo = aparar(q.Fields(3)->AsString());
            // Keeps the first accepted row. With Tipos "C", an account of type 'B' is passed over,
            // so its number alone does not find it. An account with no type is accepted only under
            // the exact text "CBO"; the same letters in another order would filter.
            if (achou || (Tipos != "CBO" && (tipo.empty() || Tipos.find(tipo) == std::string::npos))) return;
            achou = true;
            CodigoLido = q.Fields(0)->AsInteger();
            NumeroLido = q.Fields(1)->AsString();
            Descricao = q.Fields(2)->AsString();
        },
        FBancoDados);
    return achou;
}

void TDMCompras::pesquisarCidade(const char* Campo) {
    if (FModoInterno || !TabelaPrincipal.Active() || !EmEdicao()) return;
    TDMCidades& m = cidades();
    if (!m.Pesquisar() || !ModuloTemRegistro(&m)) return;
    // Only after a city is chosen, so a search given up leaves the freight untouched, and before
    // the field is written.
    EditarFrete();
    dstEntradaFrete.FieldByName(Campo)->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMCompras::PesquisarCidadeOrigem() { pesquisarCidade("CIDADE_ORIGEM"); }
void TDMCompras::PesquisarCidadeDestino() { pesquisarCidade("CIDADE_DESTINO"); }

// ---- Lists ----

void TDMCompras::CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna) {
    const TColunaDistinta* coluna = nullptr;
    for (const TColunaDistinta& c : kColunasDistintas)
        if (rtl::SameText(Tabela, c.Tabela) && rtl::SameText(Coluna, c.Coluna)) coluna = &c;
    // A pair outside the list, such as PESSOAS and SENHA, stops here before any query, with the
    // box unchanged.
    if (!coluna) throw rtl::Exception(rtl::Format("Coluna '%s.%s' não permitida", {Tabela, Coluna}));
    rtl::TStringList valores;
    ConsultarLinhas(
        rtl::Format("select distinct %s from %s", {std::string(coluna->Coluna), std::string(coluna->Tabela)}),
        [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            // Blank values are judged trimmed but the others are listed as stored.
            if (!q.Fields(0)->IsNull() && !aparar(q.Fields(0)->AsString()).empty()) valores.Add(q.Fields(0)->AsString());
        },
        FBancoDados);
    // The box is filled only once the query has ended, so a failing query leaves its old list.
    ListarNaCaixa(Combo, valores);
}

}  // namespace quarv
