// The product module's ties to the registers it refers to: a code typed
// fills its description, the beginning of a description typed finds the
// code through the register's search, and the search buttons write the key
// chosen. Also the automatic references and the taxable units.
#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "business/tax/TributacoesDados.h"
#include "common/Global.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/InterfacesFinanceiro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "registers/CentroCustoDados.h"
#include "registers/FornecedoresDados.h"
#include "registers/ContatosDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

// A code field, its description field, and the register that holds both.
struct TBusca {
    // A row of this table is copied into the field handlers by ligarBusca. Codigo and Descricao
    // name fields of the product's data sets, while ColunaCodigo and ColunaDescricao name columns
    // of the register's main row, so the two sides may differ, as with UNIDADE or
    // NOME_RAZAOSOCIAL.
    const char* Codigo;
    const char* Descricao;
    const char* Modulo;
    const char* ColunaCodigo;
    const char* ColunaDescricao;
    // Also a switch: when null, ligarBusca hooks the description alone and leaves the code field's
    // own OnValidate untouched.
    const char* NaoEncontrado;
};

// The main row's pairs (their codes are checked by the rules of the row).
const TBusca BuscasPrincipal[] = {
    {"SECAO", "DESCSECAO", "SECOES", "CODIGO", "DESCRICAO", nullptr},
    {"MARCA", "DESCMARCA", "MARCAS", "CODIGO", "DESCRICAO", nullptr},
    {"UNIDADE", "DESCUNIDADE", "UNIDADES", "UNIDADE", "DESCRICAO", nullptr},
    {"FORNECEDOR_CUSTO", "NOME_FORNECEDOR", "FORNECEDORES", "CODIGO", "NOME_RAZAOSOCIAL", nullptr},
    {"FABRICANTE", "NOME_FABRICANTE", "PESSOAS", "CODIGO", "NOME_RAZAOSOCIAL", nullptr},
};

// Brings a data set to a state where a field can be written. A row already in insert or edit is
// kept with its pending values; an empty set gets a new row, since there is none to edit.
void emEdicao(TDataSet& d) {
    if (!db::InEditModes(d.State())) {
        if (d.IsEmpty())
            d.Append();
        else
            d.Edit();
    }
}

}  // namespace

// ---- Look-up registers ----------------------------------------------------------

TDMCadastro& TDMProdutos::ModuloBusca(const std::string& Nome) {
    // A register is made at its first use and found here by name afterwards, so a second search
    // reuses the same module and the row it is on changes with every look-up. Read what is needed
    // from it before the next call.
    for (auto& [n, m] : FModulosBusca)
        if (n == Nome) return *m;
    // The name must be one of those used in the search tables and the Pesquisar methods. The
    // modules get this one as their owner; CONTAS is made by the finance service instead of by a
    // class named here.
    TDMCadastro* m = nullptr;
    if (Nome == "SECOES") m = ui::New<TDMSecoes>(this, FBancoDados, true);
    else if (Nome == "MARCAS") m = ui::New<TDMMarcas>(this, FBancoDados, true);
    else if (Nome == "UNIDADES") m = ui::New<TDMUnidades>(this, FBancoDados, true);
    else if (Nome == "FORNECEDORES") m = ui::New<TDMFornecedores>(this, FBancoDados, true);
    else if (Nome == "PESSOAS") m = ui::New<TDMContatos>(this, FBancoDados, true);
    else if (Nome == "ANP") m = ui::New<TDMTipoCombustivelANP>(this, FBancoDados, true);
    else if (Nome == "NCM") m = ui::New<TDMNCM>(this, FBancoDados, true);
    else if (Nome == "CEST") m = ui::New<TDMCEST>(this, FBancoDados, true);
    else if (Nome == "GENEROS") m = ui::New<TDMGeneros>(this, FBancoDados, true);
    else if (Nome == "TRIBUTACOES") m = ui::New<TDMTributacoes>(this, FBancoDados, true);
    else if (Nome == "CENTROS") m = ui::New<TDMCentroCusto>(this, FBancoDados, true);
    else if (Nome == "CONTAS") m = ServicosFinanceiro().CriarDMContas(this, FBancoDados);
    else if (Nome == "PRODUTOS") {
        // A product that refers to another product needs a second module: searching in this one
        // would move the row being edited. It is made internal, with the main row alone, and does
        // not offer inactive products.
        auto* p = ui::New<TDMProdutos>(this, FBancoDados, true, true);
        p->SetMostrarInativos(false);
        m = p;
    } else {
        // Raised before anything is stored, so a wrong name fails again at the next call instead
        // of leaving a null entry in the list.
        throw rtl::Exception(rtl::Format("Cadastro '%s' não disponível", {Nome}));
    }
    FModulosBusca.emplace_back(Nome, m);
    return *m;
}

// The text that belongs to the code now in the row, kept per data set and field name. The first
// request stores the field's current text. Callers assign, compare or copy through the reference
// at once and do not hold on to it.
std::string& TDMProdutos::descricaoLembrada(db::TField& Descricao) {
    for (TDescricaoLembrada& d : FDescricoes)
        if (d.Dados == &Descricao.DataSet() && d.Campo == Descricao.FieldName()) return d.Texto;
    FDescricoes.push_back({&Descricao.DataSet(), Descricao.FieldName(), Descricao.AsString()});
    return FDescricoes.back().Texto;
}

// Run when a companion moves to another row: without it the text remembered from the previous row
// would make an unchanged description look typed. A closed set or a missing field gives an empty
// text; fields not yet remembered are not added.
void TDMProdutos::lembrarDescricoes(db::TDataSet& DataSet) {
    for (TDescricaoLembrada& d : FDescricoes)
        if (d.Dados == &DataSet) {
            db::TField* f = DataSet.Active() ? DataSet.FindField(d.Campo) : nullptr;
            d.Texto = f ? f->AsString() : std::string();
        }
}

namespace {
const TBusca BuscaCombustivel{"CODIGO_ANP", "DESCRICAO_ANP", "ANP", "CODIGO", "DESCRICAO", "%s '%s' não encontrado"};
const TBusca BuscaBemPrincipal{"BEM_PRINCIPAL", "DESCRICAO_BEMPRINCIPAL", "PRODUTOS", "CODIGO", "DESCRICAO",
                               "%s '%s' não encontrado"};
const TBusca BuscaInsumo{"COD_INSUMO", "DESCRICAO", "PRODUTOS", "CODIGO", "DESCRICAO", "%s '%s' não encontrado"};
const TBusca BuscaCentroCusto{"CENTRO_CUSTO", "DESCRICAO_CCUSTO", "CENTROS", "CODIGO", "DESCRICAO",
                              "%s '%s' não encontrado"};

// An account field with the account's classification and description; a
// classification typed finds its account (exactly).
struct TBuscaConta {
    // The three names are fields of the same data set; ligarConta hooks nothing unless it finds
    // all of them.
    const char* Conta;
    const char* Classificacao;
    const char* Descricao;
    bool LimparSemClassificacao;   // an emptied classification clears the account
};
// With false, emptying CLASS_CONTA leaves CONTA and its description as they were; the accounting
// accounts below are cleared instead.
const TBuscaConta ContaAtivo{"CONTA", "CLASS_CONTA", "DESCRICAO_CONTA", false};
const TBuscaConta ContasContabeis[] = {
    {"CONTA_CONTABIL_INVENTARIO", "CLASSIFICACAO_CC_INVENTARIO", "DESCRICAO_CC_INVENTARIO", true},
    {"CONTA_CONTABIL_RECEITAS", "CLASSIFICACAO_CC_RECEITAS", "DESCRICAO_CC_RECEITAS", true},
    {"CONTA_CONTABIL_DESPESAS", "CLASSIFICACAO_CC_DESPESAS", "DESCRICAO_CC_DESPESAS", true},
};
}  // namespace

// Ties account and classification both ways, so that either one typed fills the other and the
// description. Busca is untyped but must point to a TBuscaConta; it is copied into the handlers,
// which outlive this call.
void TDMProdutos::ligarConta(db::TDataSet& Dados, const void* Busca) {
    const TBuscaConta b = *static_cast<const TBuscaConta*>(Busca);
    TDataSet* dados = &Dados;
    TField* conta = dados->FindField(b.Conta);
    TField* classificacao = dados->FindField(b.Classificacao);
    if (!conta || !classificacao || !dados->FindField(b.Descricao)) return;
    conta->OnValidate = [this, dados, b](TField& f) {
        // Both handlers write the other's field, which would run the other's rule and look the
        // account up again. The flag stops that second round; it is one flag for all the account
        // pairs of the module.
        if (FPreenchendoConta) return;
        rtl::TFlagGuard preenchendo(FPreenchendoConta);
        TField& c = *dados->FieldByName(b.Classificacao);
        TField& d = *dados->FieldByName(b.Descricao);
        // Zero counts as no account, just like null, and empties both texts without a query.
        if (f.IsNull() || f.AsInteger() == 0) {
            c.Clear();
            d.Clear();
            return;
        }
        rtl::Variant classificacao, descricao;
        // The exception comes before any write, so a refused code leaves the classification and
        // the description of the former account in place.
        if (!ContaPorCodigo(f.AsInteger(), classificacao, descricao, FBancoDados))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        c.SetAsVariant(classificacao);
        d.SetAsVariant(descricao);
    };
    classificacao->OnValidate = [this, dados, b](TField& f) {
        if (FPreenchendoConta) return;
        rtl::TFlagGuard preenchendo(FPreenchendoConta);
        TField& c = *dados->FieldByName(b.Conta);
        TField& d = *dados->FieldByName(b.Descricao);
        const std::string texto = rtl::Trim(f.AsString());
        // Blanks alone count as emptied. What happens to the account then depends on the pair:
        // CONTA keeps its value, CONTA_CONTABIL_DESPESAS and its two siblings become null.
        if (texto.empty()) {
            if (b.LimparSemClassificacao) {
                c.Clear();
                d.Clear();
            }
            return;
        }
        int codigo = 0;
        rtl::Variant descricao;
        // The whole classification has to match: with an account 1.1.04 registered, typing 1.1
        // raises the exception and the account field keeps its value.
        if (!ContaPorClassificacao(texto, codigo, descricao, FBancoDados))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
        c.SetAsInteger(codigo);
        d.SetAsVariant(descricao);
    };
}

// The description side of a pair: a text other than the one last looked up
// runs the register's search on it and the row chosen sets the code; a text
// that found nothing goes back. In the companions (whose fields are made
// when they open) the code is looked up in the register too.
void TDMProdutos::ligarBusca(db::TIBDataSet& Dados, const void* Busca) {
    // A copy, so the handlers do not depend on the pointer received. Busca must point to a TBusca;
    // the cast cannot check it.
    const TBusca b = *static_cast<const TBusca*>(Busca);
    db::TIBDataSet* dados = &Dados;
    TField* codigoCampo = dados->FindField(b.Codigo);
    TField* descricao = dados->FindField(b.Descricao);
    // A data set that lacks one of the two fields is left without rules, and no error is raised.
    if (!codigoCampo || !descricao) return;
    // Starts from the text of the row at hand, so that writing the same description again opens no
    // search.
    descricaoLembrada(*descricao) = descricao->AsString();
    if (b.NaoEncontrado) {
        codigoCampo->OnValidate = [this, dados, b](TField& f) {
            TField& d = *dados->FieldByName(b.Descricao);
            // An empty code is accepted without a look-up, and from then on no text is remembered
            // for the description.
            if (f.IsNull() || rtl::Trim(f.AsString()).empty()) {
                descricaoLembrada(d).clear();
                return;
            }
            TDMCadastro& m = ModuloBusca(b.Modulo);
            // A code is accepted when it is located and the register really stands on a row;
            // otherwise the exception refuses the value. The code is trimmed for the look-up.
            if (!m.Localizar(b.ColunaCodigo, rtl::Trim(f.AsString())) || !ModuloTemRegistro(&m))
                throw rtl::Exception(rtl::Format(b.NaoEncontrado, {f.DisplayLabel(), f.AsString()}));
            // The main asset has to be a fixed asset itself. The stored TIPO is translated first,
            // because the type number compared here, 8, is not necessarily the value held in the
            // column.
            if (std::string(b.Codigo) == "BEM_PRINCIPAL" &&
                TipoProdutoDoValor(m.TabelaPrincipal.FieldByName("TIPO")->AsInteger()) != 8)
                throw rtl::Exception(rtl::Format("Produto %s não é do tipo 'Ativo Imobilizado'", {f.AsString()}));
            const std::string texto = m.TabelaPrincipal.FieldByName(b.ColunaDescricao)->AsString();
            // Must come before the description is written. The write runs the description's own
            // rules, which compare with the remembered text: found equal, it opens no search and
            // is not put back. In the opposite order the new description would be taken for typed
            // text.
            descricaoLembrada(d) = texto;
            d.SetAsString(texto);
            // An input row also shows the unit and the ESTOQUEC of the product chosen, taken while
            // the register is still on it.
            if (std::string(b.Codigo) == "COD_INSUMO") {
                dados->FieldByName("UNIDADE")->SetAsString(m.TabelaPrincipal.FieldByName("UNIDADE")->AsString());
                dados->FieldByName("ESTOQUEC")->SetAsVariant(m.TabelaPrincipal.FieldByName("ESTOQUEC")->AsVariant());
            }
        };
    }
    descricao->OnValidate = [this, dados, b](TField& f) {
        const std::string texto = f.AsString();
        // Stops the two writes that are not typing: the description filled from a code and the
        // text put back by OnChange. The comparison ignores case, so retyping in small letters
        // does not search either.
        if (texto.empty() || rtl::SameText(texto, descricaoLembrada(f))) return;
        TDMCadastro& m = ModuloBusca(b.Modulo);
        // Found or chosen, the row gives its key to the code field, whose rule then brings the
        // full description. For DESCSECAO typed as FERR and section 5 chosen, SECAO becomes 5.
        // When nothing is chosen the code is not touched and OnChange undoes the text.
        if (m.Localizar(b.ColunaDescricao, texto, 2, true) && ModuloTemRegistro(&m)) {
            TField& c = *dados->FieldByName(b.Codigo);
            const rtl::Variant chave = m.TabelaPrincipal.FieldByName(b.ColunaCodigo)->AsVariant();
            // Keys are numbers in some registers and text in others (UNIDADE, CODIGO_ANP), so the
            // type of the receiving field decides how the key is written.
            if (c.DataType() == db::TFieldType::ftInteger)
                c.SetAsInteger(chave.AsInteger());
            else
                c.SetAsString(chave.AsString());
        }
    };
    // Runs after the value is accepted and settles what the field shows. FERR gives way to
    // FERRAGENS once section 5 is chosen; NADA, with nothing chosen, gives way to the description
    // that was there.
    descricao->OnChange = [this](TField& f) {
        const std::string lembrada = descricaoLembrada(f);
        if (!rtl::SameText(f.AsString(), lembrada)) {
            // The handler is taken off while the text is written back, so this write does not call
            // it again. OnValidate still runs, but sees the remembered text and returns.
            auto regra = std::move(f.OnChange);
            f.OnChange = nullptr;
            f.SetAsString(lembrada);
            f.OnChange = std::move(regra);
        }
    };
}

void TDMProdutos::ligarBuscas() {
    for (const TBusca& b : BuscasPrincipal) ligarBusca(TabelaPrincipal, &b);
    // The fields of these companions exist once the set is open, so their rules are tied in
    // AfterOpen, again at every opening. AfterScroll keeps the remembered texts in step with the
    // current row.
    for (auto [d, b] : {std::pair{&dstProdutoCombustivel, &BuscaCombustivel},
                        std::pair{&dstProdutoAtivoImob, &BuscaBemPrincipal}, std::pair{&dstProdutoInsumos, &BuscaInsumo}}) {
        // A plain variable for the lambda to capture, since a structured binding cannot be
        // captured before C++20. The pointer stays good because the tables are constants of this
        // unit.
        const TBusca* busca = b;
        d->AfterOpen = [this, busca](TDataSet& ds) { ligarBusca(static_cast<db::TIBDataSet&>(ds), busca); };
        d->AfterScroll = [this](TDataSet& ds) { lembrarDescricoes(ds); };
    }
    // Replaces the AfterOpen set by the loop above, which is why BuscaBemPrincipal is tied again
    // here and why this assignment must stay after the loop. The AfterScroll from the loop
    // remains.
    dstProdutoAtivoImob.AfterOpen = [this](TDataSet& ds) {
        ligarBusca(static_cast<db::TIBDataSet&>(ds), &BuscaBemPrincipal);
        ligarBusca(static_cast<db::TIBDataSet&>(ds), &BuscaCentroCusto);
        ligarConta(ds, &ContaAtivo);
    };
    dstContabilidade.AfterOpen = [this](TDataSet& ds) {
        for (const TBuscaConta& b : ContasContabeis) ligarConta(ds, &b);
    };

    // Per-state taxation: a new row takes the product; under the simple
    // regimes its internal rate and reduction start at 0. Each rule typed
    // must exist and brings its rates, CST and description.
    dstTributacoes.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PRODUTO")->SetAsString(codigo());
        if (FConfig->CRT == 1 || FConfig->CRT == 4) {
            d.FieldByName("ALIQ_INTERNA")->SetAsFloat(0);
            d.FieldByName("REDUCAO_BC_INTERNA")->SetAsFloat(0);
        }
    };
    dstTributacoes.AfterOpen = [this](TDataSet& ds) {
        // The suffix builds the field names, S for the exit rule and E for the entry rule: ICMSS,
        // ISSS, FCPS and CSTS against ICMSE, ISSE, FCPE and CSTE.
        for (const char* sufixo : {"S", "E"}) {
            const std::string s = sufixo;
            ds.FieldByName(s == "S" ? "TRIB_SAIDA" : "TRIB_ENTRADA")->OnValidate = [this, s](TField& f) {
                if (f.IsNull()) return;
                bool achou = false;
                ConsultarLinhas(
                    "select INCIDENCIA, ALIQUOTA, FCP, ICMS_CST, DESCRICAO from TRIBUTACOES where CODIGO = :CODIGO",
                    [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                    [&](db::TIBSQL& q) {
                        achou = true;
                        const std::string incidencia = q.FieldByName("INCIDENCIA")->AsString();
                        // Checked before the first write, so a rule that is neither ICMS (1) nor
                        // ISS (2) leaves the row's rates as they were.
                        if (incidencia != "1" && incidencia != "2") throw rtl::Exception("Tipo do Imposto inválido");
                        TDataSet& d = dstTributacoes;
                        // The rule has one rate, and INCIDENCIA tells which tax it belongs to; the
                        // other tax gets 0. A rule of incidence 1 and rate 12 chosen for the exit
                        // gives ICMSS 12 and ISSS 0.
                        d.FieldByName("ICMS" + s)->SetAsFloat(incidencia == "1" ? q.FieldByName("ALIQUOTA")->AsFloat() : 0);
                        d.FieldByName("ISS" + s)->SetAsFloat(incidencia == "2" ? q.FieldByName("ALIQUOTA")->AsFloat() : 0);
                        d.FieldByName("FCP" + s)->SetAsVariant(q.FieldByName("FCP")->AsVariant());
                        d.FieldByName("CST" + s)->SetAsString(q.FieldByName("ICMS_CST")->AsString());
                        d.FieldByName(s == "S" ? "DESC_TRIB_SAIDA" : "DESC_TRIB_ENTRADA")
                            ->SetAsString(q.FieldByName("DESCRICAO")->AsString());
                    },
                    FBancoDados);
                // The row handler does not run for an unknown rule, so achou is still false here
                // and the value is refused.
                if (!achou)
                    throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
            };
        }
    };

    // References.
    TField* ref = TBReferencias.FieldByName("REFERENCIA");
    // Trims text entered through SetText, as from the screen. A value assigned by code with
    // SetAsString does not pass here.
    ref->OnSetText = [](TField& f, const std::string& texto) { f.SetAsString(rtl::Trim(texto)); };
    ref->OnValidate = [](TField& f) {
        if (rtl::Trim(f.AsString()).empty())
            throw rtl::Exception(rtl::Format("Referência '%s' inválida", {f.AsString()}));
    };
    ref->OnChange = [this](TField&) {
        // A reference changed by hand is no longer automatic, so the save will not draw another
        // number over it. The generators below raise FReferenciasGeradas to keep their own writes
        // out of this rule.
        if (!FReferenciasGeradas) TBReferencias.FieldByName("FLAG_AUTOMATICO")->SetAsInteger(0);
    };

    // Taxable units: one national and one export at most.
    struct TTributavel {
        const char* Campo;
        // Points to the member with the unit now marked, empty when there is none. The handler
        // captures this pointer and so always sees the current mark.
        std::string* Lembrada;
        const char* Mensagem;
    };
    for (const TTributavel& t :
         {TTributavel{"TRIBUTAVEL_NACIONAL", &FTributavelNacional, "Unidade tributável nacional já está definida como %s"},
          TTributavel{"TRIBUTAVEL_EXPORTACAO", &FTributavelExportacao,
                      "Unidade tributável exportação já está definida como %s"}}) {
        std::string* lembrada = t.Lembrada;
        const std::string mensagem = t.Mensagem;
        dstUnidades.FieldByName(t.Campo)->OnValidate = [this, lembrada, mensagem](TField& f) {
            // Unmarking is free, and so is marking while no unit holds the mark. With CX
            // remembered, a row PC is refused, but CX itself may be unmarked and marked again
            // before its post.
            if (f.AsInteger() != 1 || lembrada->empty()) return;
            if (dstUnidades.FieldByName("UNIDADE")->AsString() != *lembrada)
                throw rtl::Exception(rtl::Format(mensagem, {*lembrada}));
        };
    }
    dstUnidades.BeforePost = [this](TDataSet& d) {
        // The row was the one remembered when its stored unit (or, new, its
        // unit) is the remembered one.
        TField* u = d.FieldByName("UNIDADE");
        // In an edit the unit may have been changed too, so the stored one identifies the row. If
        // CX held the mark and becomes PC, antes is still CX, and PC is remembered in its place.
        const std::string antes = d.State() == db::TDataSetState::dsEdit ? u->OldValue().AsString() : u->AsString();
        for (auto [campo, lembrada] : {std::pair{"TRIBUTAVEL_NACIONAL", &FTributavelNacional},
                                       std::pair{"TRIBUTAVEL_EXPORTACAO", &FTributavelExportacao}}) {
            // A mark held by another row is left alone: posting an unmarked PC must not clear the
            // remembered CX. With nothing remembered the row goes on and is recorded if marked.
            if (!lembrada->empty() && *lembrada != antes && *lembrada != u->AsString()) continue;
            if (d.FieldByName(campo)->AsInteger() == 1)
                *lembrada = u->AsString();
            else
                lembrada->clear();
        }
    };
    dstUnidades.AfterOpen = [this](TDataSet&) { lembrarTributaveis(); };
}

// Rebuilds both marks from the rows after the set is opened. If several rows are marked, the first
// one met counts. A closed set leaves both empty.
void TDMProdutos::lembrarTributaveis() {
    FTributavelNacional.clear();
    FTributavelExportacao.clear();
    if (!dstUnidades.Active()) return;
    // The scan moves the cursor, so the position is kept and restored with the controls held
    // still. When the bookmark is no longer valid the first row is taken.
    const db::TBookmark marca = dstUnidades.GetBookmark();
    TSemControles semControles(dstUnidades);
    for (dstUnidades.First(); !dstUnidades.Eof(); dstUnidades.Next()) {
        if (dstUnidades.FieldByName("TRIBUTAVEL_NACIONAL")->AsInteger() == 1 && FTributavelNacional.empty())
            FTributavelNacional = dstUnidades.FieldByName("UNIDADE")->AsString();
        if (dstUnidades.FieldByName("TRIBUTAVEL_EXPORTACAO")->AsInteger() == 1 && FTributavelExportacao.empty())
            FTributavelExportacao = dstUnidades.FieldByName("UNIDADE")->AsString();
    }
    if (dstUnidades.BookmarkValid(marca))
        dstUnidades.GotoBookmark(marca);
    else
        dstUnidades.First();
}

// Compares the current additional unit with the main one; it answers false outside an edit or
// without rows.
bool TDMProdutos::UnidadeInconsistente() {
    if (!EmEdicaoProduto(TabelaPrincipal) || !dstUnidades.Active() || dstUnidades.IsEmpty()) return false;
    const double fator = dstUnidades.FieldByName("FATOR_UNIDADE")->AsFloat();
    // A factor of 0 can convert nothing and is inconsistent whatever the unit.
    if (fator == 0) return true;
    const bool mesmaUnidade =
        dstUnidades.FieldByName("UNIDADE")->AsString() == TabelaPrincipal.FieldByName("UNIDADE")->AsString();
    const bool mesmoFator = rtl::SameValue(fator, TabelaPrincipal.FieldByName("FATOR_UNIDADE")->AsFloat(), 1e-9);
    // The same unit must have the same factor and a different unit a different one. With UN of
    // factor 1 as the main unit, CX at 12 is consistent, while CX at 1 or UN at 12 is not.
    return mesmaUnidade != mesmoFator;
}

// ---- Automatic references ----------------------------------------------------------

void TDMProdutos::GerarReferenciaAutomatica() {
    if (!TBReferencias.Active()) return;
    std::string referencia;
    bool provisoria = false;
    // Kind 1 derives the reference from the product's code, so it is final at once. The other kind
    // takes a number from a generator and stays provisional until GerarReferenciasAutomaticas
    // runs.
    if (FConfig->TipoReferencia == 1) {
        const std::string cod = rtl::Trim(codigo());
        // Only a numeric code of at most twelve digits makes an EAN-13.
        if (!SoDigitos(cod) || cod.size() > 12) return;
        // Zeros are added on the right: 12345 becomes 123450000000 before its check digit. The
        // limit tested above also keeps 12 - cod.size() from wrapping to a huge unsigned count.
        std::string doze = cod + std::string(12 - cod.size(), '0');
        referencia = doze + DigitoEAN13(doze);
    } else {
        // A step of 0 reads the generator without advancing it, and the 1 added shows the number
        // that would come next. Two stations may therefore see the same one. 1LL makes the sum 64
        // bits wide.
        referencia = FormatarReferencia(GenID("GEN_REFERENCIAS_REFERENCIA", 0, FBancoDados) + 1LL,
                                        FConfig->MascaraReferencia);
        provisoria = true;
    }
    // Raised while the row is filled, so the reference's OnChange leaves FLAG_AUTOMATICO to the
    // assignment below.
    rtl::TFlagGuard gerando(FReferenciasGeradas);
    TBReferencias.Append();
    TBReferencias.FieldByName("REFERENCIA")->SetAsString(referencia);
    TBReferencias.FieldByName("FLAG_AUTOMATICO")->SetAsInteger(provisoria ? 1 : 0);
    TBReferencias.Post();
}

// Exchanges the provisional numbers for real ones. References typed by the user or made from the
// code carry flag 0 and are passed over.
void TDMProdutos::GerarReferenciasAutomaticas() {
    if (!TBReferencias.Active() || TBReferencias.IsEmpty()) return;
    rtl::TFlagGuard gerando(FReferenciasGeradas);
    TSemControles semControles(TBReferencias);
    for (TBReferencias.First(); !TBReferencias.Eof(); TBReferencias.Next()) {
        if (TBReferencias.FieldByName("FLAG_AUTOMATICO")->AsInteger() != 1) continue;
        TBReferencias.Edit();
        // A step of 1 takes the number from the generator, so no other station gets it. A number
        // once drawn is not returned if the row is given up later.
        TBReferencias.FieldByName("REFERENCIA")->SetAsString(
            FormatarReferencia(GenID("GEN_REFERENCIAS_REFERENCIA", 1, FBancoDados), FConfig->MascaraReferencia));
        // Marks the number as final, so that another pass does not draw a new one for the same
        // row.
        TBReferencias.FieldByName("FLAG_AUTOMATICO")->SetAsInteger(0);
        TBReferencias.Post();
    }
}

// Tells about the current reference row, not about the product's references as a whole.
bool TDMProdutos::GetReferenciaAutomatica() {
    return TBReferencias.Active() && !TBReferencias.IsEmpty() &&
           TBReferencias.FieldByName("FLAG_AUTOMATICO")->AsInteger() == 1;
}

// ---- Search windows ---------------------------------------------------------------

bool TDMProdutos::pesquisarEm(const std::string& Modulo, db::TDataSet& Destino, const std::string& Campo,
                              const std::string& Chave, bool SoEmEdicao) {
    // With SoEmEdicao the search does nothing while the product is only browsed. Without it the
    // destination is put into edit once a row is chosen.
    if (SoEmEdicao && !EmEdicaoProduto(TabelaPrincipal)) return false;
    TDMCadastro& m = ModuloBusca(Modulo);
    // A cancelled search returns here, before the destination is touched, so it does not enter
    // edit for nothing.
    if (!m.Pesquisar(false) || !ModuloTemRegistro(&m)) return false;
    if (!Destino.Active()) return false;
    emEdicao(Destino);
    TField& alvo = *Destino.FieldByName(Campo);
    const rtl::Variant v = m.TabelaPrincipal.FieldByName(Chave)->AsVariant();
    // Writing the key runs the field's own rules, and these fill the description and whatever else
    // follows from the code.
    if (alvo.DataType() == db::TFieldType::ftInteger)
        alvo.SetAsInteger(v.AsInteger());
    else
        alvo.SetAsString(v.AsString());
    return true;
}

void TDMProdutos::PesquisarSecao() { pesquisarEm("SECOES", TabelaPrincipal, "SECAO", "CODIGO", false); }
void TDMProdutos::PesquisarUnidade() { pesquisarEm("UNIDADES", TabelaPrincipal, "UNIDADE", "UNIDADE", false); }
void TDMProdutos::PesquisarUnidadeAdicional() {
    // The units have to be open before the search, because pesquisarEm gives up on a closed
    // destination after the user has already chosen.
    if (!dstUnidades.Active()) AbrirUnidades();
    pesquisarEm("UNIDADES", dstUnidades, "UNIDADE", "UNIDADE", true);
}
void TDMProdutos::PesquisarTributacao() {
    PrepararTributacaoEstado();
    pesquisarEm("TRIBUTACOES", dstTributacaoEstado, "TRIB_SAIDA", "CODIGO", false);
}
void TDMProdutos::PesquisarTributacaoUF(const std::string& Campo) {
    // Campo names the exit or the entry rule of the current state. Without a state row there is
    // nothing to write to; going on would append a row with no state.
    if (!dstTributacoes.Active() || dstTributacoes.IsEmpty()) return;
    pesquisarEm("TRIBUTACOES", dstTributacoes, Campo, "CODIGO", true);
}
void TDMProdutos::PesquisarMarca() { pesquisarEm("MARCAS", TabelaPrincipal, "MARCA", "CODIGO", true); }
void TDMProdutos::PesquisarGenero() { pesquisarEm("GENEROS", TabelaPrincipal, "GENERO", "CODIGO", true); }
void TDMProdutos::PesquisarNCM() { pesquisarEm("NCM", TabelaPrincipal, "NCM", "CODIGO", true); }
void TDMProdutos::PesquisarCEST() { pesquisarEm("CEST", TabelaPrincipal, "CEST", "CODIGO", true); }
void TDMProdutos::PesquisarFornecedor() {
    pesquisarEm("FORNECEDORES", TabelaPrincipal, "FORNECEDOR_CUSTO", "CODIGO", true);
}
void TDMProdutos::PesquisarFabricante() { pesquisarEm("PESSOAS", TabelaPrincipal, "FABRICANTE", "CODIGO", true); }
void TDMProdutos::PesquisarTipoCombustivelANP() {
    // Tested before the preparation, so that pressing the button while browsing does not touch the
    // companion row. pesquisarEm would test it too late for that.
    if (!EmEdicaoProduto(TabelaPrincipal)) return;
    PrepararCombustivel();
    pesquisarEm("ANP", dstProdutoCombustivel, "CODIGO_ANP", "CODIGO", true);
}
void TDMProdutos::PesquisarBemPrincipal() {
    PrepararAtivoImobilizado();
    pesquisarEm("PRODUTOS", dstProdutoAtivoImob, "BEM_PRINCIPAL", "CODIGO", false);
}
void TDMProdutos::PesquisarInsumo() {
    if (!dstProdutoInsumos.Active()) AbrirInsumos();
    pesquisarEm("PRODUTOS", dstProdutoInsumos, "COD_INSUMO", "CODIGO", false);
}
void TDMProdutos::PesquisarCentroCusto() {
    if (!EmEdicaoProduto(TabelaPrincipal)) return;
    PrepararAtivoImobilizado();
    pesquisarEm("CENTROS", dstProdutoAtivoImob, "CENTRO_CUSTO", "CODIGO", true);
}
void TDMProdutos::PesquisarConta() {
    if (!EmEdicaoProduto(TabelaPrincipal)) return;
    PrepararAtivoImobilizado();
    pesquisarEm("CONTAS", dstProdutoAtivoImob, "CONTA", "CODIGO", true);
}

// The qualification is needed: the method hides the free function of the same name.
int TDMProdutos::SelecionarContaContabil() { return quarv::SelecionarContaContabil(*this, qryContasContabeis); }

void TDMProdutos::pesquisarContaContabil(const std::string& Campo) {
    const int conta = SelecionarContaContabil();
    // Zero means that no account was chosen; the accounting row is then neither prepared nor put
    // into edit.
    if (conta == 0) return;
    PrepararContabilidade();
    emEdicao(dstContabilidade);
    // The rule tied by ligarConta takes over from here and fills the classification and the
    // description of the account.
    dstContabilidade.FieldByName(Campo)->SetAsInteger(conta);
}
void TDMProdutos::PesquisarContaContabilInventario() { pesquisarContaContabil("CONTA_CONTABIL_INVENTARIO"); }
void TDMProdutos::PesquisarContaContabilReceitas() { pesquisarContaContabil("CONTA_CONTABIL_RECEITAS"); }
void TDMProdutos::PesquisarContaContabilDespesas() { pesquisarContaContabil("CONTA_CONTABIL_DESPESAS"); }

}  // namespace quarv
