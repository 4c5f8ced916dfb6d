// The rules of the product register module: field checks and look-ups, the
// cost chain with its margins and prices, the price rows, the breakdowns,
// the promotions, the photo and the queries on costs and promotions.
#include <chrono>
#include <cmath>

#include "business/products/CustosProduto.h"
#include "business/products/HistoricoPrecosForm.h"
#include "business/products/JanelasProduto.h"
#include "business/products/MovimentoEstoqueSelecao.h"
#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "common/CertificadosUsuario.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesCompras.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Gtin.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Jpeg.h"
#include "platform/rtl/Math.h"
#include "registers/IBPTDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;

namespace {


// A field's value written without running its change rule.
template <class F>
void semRegra(TField& Campo, F escrever) {
    // Moving the handler out leaves OnChange empty while escrever runs, so a write to this field
    // inside it triggers no change rule. Only OnChange is detached; the field's OnValidate stays
    // attached and can still refuse the value.
    auto regra = std::move(Campo.OnChange);
    Campo.OnChange = nullptr;
    try {
        escrever(Campo);
    } catch (...) {
        // The rule goes back before the exception leaves. Without this, one refused write would
        // leave the field with no change rule from then on.
        Campo.OnChange = std::move(regra);
        throw;
    }
    Campo.OnChange = std::move(regra);
}

// The value of a one-column, one-row query (Null when none).
rtl::Variant consultarValor(db::TIBDatabase* bd, const std::string& sql,
                            const std::function<void(db::TIBSQL&)>& parametros) {
    rtl::Variant v;
    bool lido = false;
    ConsultarLinhas(sql, parametros,
                    [&](db::TIBSQL& q) {
                        // The first row wins and later rows are ignored. A null column gives the
                        // same Null as no row at all, so a caller cannot tell the two apart:
                        // descricaoPorCodigo reports both as not found.
                        if (!lido) v = q.Fields(0)->AsVariant();
                        lido = true;
                    },
                    bd);
    return v;
}

}  // namespace

// ---- The events ---------------------------------------------------------------

void TDMProdutos::ligarRegras() {
    // These calls only attach handlers; nothing is read or calculated yet. The handlers that
    // capture this use the module's fields directly, so they are valid only while the module
    // exists.
    ligarRegrasProduto();
    ligarRegrasHistoricos();
    ligarRegrasPrecos();
    ligarRegrasDetalhes();
    ligarRegrasPromocoes();
    ligarRegrasFoto();
}

// The product row: its authorised changes, codes, unit, taxes and costs.
void TDMProdutos::ligarRegrasProduto() {
    db::TIBDataSet& t = TabelaPrincipal;
    t.BeforePost = [this](TDataSet& d) {
        // Before the post the state still reads dsInsert, which is how a new product is told from
        // an edited one. Only a new one becomes the model that CopiarUltimoProduto offers next,
        // and rows written in internal mode leave that model alone.
        if (d.State() == db::TDataSetState::dsInsert && !FModoInterno) GravarUltimoProduto();
    };
    // Fields under the change authorisation: all written columns but those
    // the user may change freely (tag -1) and the ones with own rules below.
    for (int i = 0; i < t.FieldCount(); ++i) {
        // This loop has to run before the assignments below. Giving a field another OnValidate
        // replaces this one instead of adding to it, so a specific rule that still needs the
        // authorisation calls VerificarPermissaoAlteracao itself.
        TField* f = t.Fields()[i];
        if (f->Calculated() || f->Tag < 0) continue;
        f->OnValidate = [this](TField& c) { VerificarPermissaoAlteracao(c); };
    }
    TField* cod = t.FieldByName("CODIGO");
    cod->OnSetText = [](TField& f, const std::string& texto) { f.SetAsString(rtl::Trim(texto)); };
    cod->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        if (rtl::Trim(f.AsString()).empty())
            throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser vazio", {f.DisplayLabel()}));
        // The search for a free number applies only to an all-digit code typed during an insert.
        // An alphanumeric code has no successor, and the code of an existing product stays as
        // typed.
        if (TabelaPrincipal.State() == db::TDataSetState::dsInsert && FConfig->BuscarPrimeiroCodigo &&
            SoDigitos(f.AsString())) {
            const int proximo = GetProxCodigoDisponivel(std::stoll(f.AsString()));
            if (proximo > std::stoll(f.AsString())) {
                // The sequence is moved first and the field then takes its value back from it, so
                // both hold the same number. OnChange is detached for this inner write, which
                // therefore does not itself run the code's change rule.
                SetValorSequencia(proximo);
                semRegra(f, [&](TField& c) { c.SetAsString(std::to_string(GetValorSequencia())); });
            }
        }
        // Tested last, so that the number checked is the one the product will really carry,
        // including one substituted just above.
        if (!ChavePrincipalDisponivel())
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.DisplayLabel(), f.AsString()}));
    };
    cod->OnChange = [this](TField& f) {
        // Detail rows took the product code when they were created, so a changed code has to be
        // written into them or they would still point to the old one. This is skipped while
        // FInserindo is set.
        if (!FInserindo) propagarCodigo();
        const std::string c = f.AsString();
        // The barcode is the prefix, zeros and the code, filled to 12 digits, then the check
        // digit. Prefix "789" and code "1234" need 12 - 3 - 4 = 5 zeros: "789000001234", check
        // digit 8, so "7890000012348". When prefix and code together pass 12 digits no zeros are
        // added, the length test below fails and the barcode stays as it was.
        if (FConfig->GerarCodigoBarras && c.size() <= 11 && SoDigitos(c)) {
            std::string doze = FConfig->PrefixoEAN;
            doze += std::string(doze.size() + c.size() < 12 ? 12 - doze.size() - c.size() : 0, '0') + c;
            if (doze.size() == 12) {
                // With FRecalculando set, VerificarPermissaoAlteracao returns at once, so a
                // generated barcode asks for no authorisation. The duplicate check and the GTIN
                // query in the barcode's OnValidate still run.
                rtl::TFlagGuard recalculando(FRecalculando);
                TabelaPrincipal.FieldByName("CODIGO_BARRAS")->SetAsString(doze + DigitoEAN13(doze));
            }
        }
    };
    t.FieldByName("CODIGO_BARRAS")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        VerificarDuplicidadeCodBarras(f);
        // Exibir is false here and the result is ignored, so an invalid code or a service out of
        // reach does not refuse the barcode. The outcome shows only in TIPO_CODBARRA.
        if (FConfig->ConsultarGTIN && !rtl::Trim(f.AsString()).empty())
            ConsultarGTIN(f.AsString(), false, *TabelaPrincipal.FieldByName("TIPO_CODBARRA"), true);
    };
    // Code fields with their description.
    t.FieldByName("SECAO")->OnValidate = [this](TField& f) {
        descricaoPorCodigo(f, "select DESCRICAO from SECOES where CODIGO = :CODIGO", "DESCSECAO",
                           "%s '%s' não encontrado");
    };
    t.FieldByName("MARCA")->OnValidate = [this](TField& f) {
        descricaoPorCodigo(f, "select DESCRICAO from MARCAS where CODIGO = :CODIGO", "DESCMARCA",
                           "%s '%s' não encontrada");
    };
    t.FieldByName("FORNECEDOR_CUSTO")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        descricaoPorCodigo(f,
                           "select PE.NOME_RAZAOSOCIAL from FORNECEDORES FO inner join PESSOAS PE on "
                           "(PE.CODIGO = FO.CODIGO) where FO.CODIGO = :CODIGO",
                           "NOME_FORNECEDOR", "%s '%s' não encontrado");
    };
    t.FieldByName("FABRICANTE")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        descricaoPorCodigo(f, "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO", "NOME_FABRICANTE",
                           "%s '%s' não encontrado");
    };
    t.FieldByName("UNIDADE")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        descricaoPorCodigo(f, "select DESCRICAO from UNIDADES where UNIDADE = :CODIGO", "DESCUNIDADE",
                           "%s '%s' não encontrado");
    };
    // The unit's factor (none for an emptied unit or a unit of factor 0).
    t.FieldByName("UNIDADE")->OnChange = [this](TField& f) {
        // Writing this field runs fatorAlterado, which rescales stock, costs and prices to the new
        // unit. A cleared factor reads as 0 there: the figures stay as they are, and the last
        // factor is remembered for the next unit chosen.
        TField& fator = *TabelaPrincipal.FieldByName("FATOR_UNIDADE");
        const double fatorUnidade =
            f.IsNull() || rtl::Trim(f.AsString()).empty()
                ? 0
                : consultarValor(FBancoDados, "select FATOR from UNIDADES where UNIDADE = :U",
                                 [&](db::TIBSQL& q) { q.ParamByName("U")->SetAsString(f.AsString()); })
                      .AsDouble();
        if (fatorUnidade == 0)
            fator.Clear();
        else
            fator.SetAsFloat(fatorUnidade);
    };
    for (const char* n : {"COMISSAO", "COMISSAOP"})
        t.FieldByName(n)->OnValidate = [this](TField& f) {
            VerificarPermissaoAlteracao(f);
            // A maximum of 0 means no limit, and a commission equal to the maximum is accepted.
            // Master users are exempt.
            if (!Usuario.Master && FConfig->ComissaoMaxima > 0 && f.AsFloat() > FConfig->ComissaoMaxima)
                throw rtl::Exception("Comissão superior à máxima permitida.");
        };
    t.FieldByName("NCM")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        const std::string ncm = rtl::Trim(f.AsString());
        // The field may be empty, hold the 2-character chapter or the full 8 characters; any other
        // length is refused. Only the length is tested here.
        if (!ncm.empty() && ncm.size() != 2 && ncm.size() != 8)
            throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
    };
    t.FieldByName("NCM")->OnChange = [this](TField& f) {
        const std::string ncm = rtl::Trim(f.AsString());
        // The first two digits of the NCM are the genre: "22030000" gives 22. Writing GENERO runs
        // its own validation, which looks up the description and raises an exception when the
        // genre is not in GENEROS.
        if (ncm.size() >= 2 && SoDigitos(ncm.substr(0, 2)))
            TabelaPrincipal.FieldByName("GENERO")->SetAsInteger(std::stoi(ncm.substr(0, 2)));
        CalcularCargaTributaria();
    };
    // The collection is shown only to users who may see it.
    t.FieldByName("COLECAO")->OnGetText = [](TField& f, std::string& texto, bool) {
        // Only the displayed text is masked. The field keeps its real value, so posting the row
        // does not store the asterisks.
        texto = Usuario.Master || Usuario.VerColecao ? f.AsString() : std::string("*****");
    };
    t.FieldByName("GENERO")->OnValidate = [this](TField& f) {
        VerificarPermissaoAlteracao(f);
        descricaoPorCodigo(f, "select DESCRICAO from GENEROS where CODIGO = :CODIGO", "DESCRICAO_GENERO",
                           "%s '%s' não encontrado");
    };
    // The own PIS/COFINS rate: the company's for CST 01 and 50, kept for the
    // CSTs that carry one, none for the others.
    for (auto [cst, aliquota, empresa] : {std::tuple{"PIS_CST", "PIS_ALIQUOTA", &TConfig::PIS},
                                          std::tuple{"COFINS_CST", "COFINS_ALIQUOTA", &TConfig::COFINS}}) {
        // The handler outlives the loop, so it captures its own copy of the column name and of the
        // member pointer. The rate itself is read from FConfig when the rule runs, so a rate
        // changed in the configuration is picked up.
        const std::string campo = aliquota;
        const double TConfig::*taxa = empresa;
        t.FieldByName(cst)->OnChange = [this, campo, taxa](TField& f) {
            const std::string codigo = rtl::Trim(f.AsString());
            // For these CSTs the rate belongs to the product, so whatever was typed stays. The
            // rate written or cleared further down follows from the CST already accepted, and
            // FSemPermissao keeps it from asking for a second authorisation.
            if (CSTComAliquotaPropria(codigo)) return;
            rtl::TFlagGuard semPermissao(FSemPermissao);
            TField& a = *TabelaPrincipal.FieldByName(campo);
            if (codigo == "01" || codigo == "50")
                a.SetAsFloat((*FConfig).*taxa);
            else
                a.Clear();
        };
    }
    // Expenses of 100 % or more leave no managerial cost.
    for (const char* n : {"DESP_OPERACIONAIS", "OUTRAS_DESPESAS"})
        t.FieldByName(n)->OnValidate = [this](TField& f) {
            VerificarPermissaoAlteracao(f);
            const char* outro = f.FieldName() == "DESP_OPERACIONAIS" ? "OUTRAS_DESPESAS" : "DESP_OPERACIONAIS";
            // Both percentages count together, whichever is being typed. With 60 in one field,
            // 39.99 passes in the other (99.99) and 40 is refused (100).
            if (f.AsFloat() + TabelaPrincipal.FieldByName(outro)->AsFloat() >= 100)
                throw rtl::Exception("Percentual inválido");
        };

    // The cost chain.
    for (const char* n : {"PCOMPRA", "IMPOSTOS", "FRETE", "OUTROS", "DESCONTO"})
        t.FieldByName(n)->OnChange = [this](TField& f) {
            // The start of a cascade driven by change rules: a new PCUSTOR runs
            // CalcularCustoGerencial, a new PCUSTOG runs the rule that settles prices and margins,
            // and a new PVISTA runs acertarPrecoVista. A value written here can therefore move
            // every price of the product.
            CalcularCustoReposicao();
            // A total typed by hand no longer matches its breakdown, so the breakdown goes. The
            // purchase price is not part of the breakdown, so when it changes inside the cost
            // window (FJanelaCusto) the breakdown is kept. Totals written by the breakdown itself
            // are let through by FGravandoAquisicao.
            if (f.FieldName() != "PCOMPRA" || !FJanelaCusto) DescartarDetalheCustoAquisicao();
        };
    for (const char* n : {"PCUSTOR", "DESP_OPERACIONAIS", "OUTRAS_DESPESAS"})
        t.FieldByName(n)->OnChange = [this](TField&) { CalcularCustoGerencial(); };
    t.FieldByName("PCUSTOG")->OnChange = [this](TField&) {
        // While fatorAlterado rescales costs and prices by the same ratio, the margins do not have
        // to move. Without this test, prices would be derived again in the middle of that work.
        if (FRecalculando) return;
        // Two policies meet here. Where the margin is to be kept, the stored MLC is used as a
        // markup on the new cost and the price moves. Where it is not, the price stays and
        // RecalcularMargens derives the margins. The cash price and the price tables are
        // configured separately.
        if (FConfig->ManterMargemVista) {
            TField& pv = *TabelaPrincipal.FieldByName("PVISTA");
            ajustarPreco(pv, tmMarkup, TabelaPrincipal.FieldByName("MLC")->AsFloat());
        }
        if (FConfig->ManterMargemOutros)
            paraCadaPreco([this](TDataSet& p) {
                ajustarPreco(*p.FieldByName("VALOR"), tmMarkup, p.FieldByName("MLC")->AsFloat());
            });
        RecalcularMargens();
    };
    t.FieldByName("CUSTO_VARIAVEL")->OnChange = [this](TField&) {
        // Variable cost weighs on the net margin alone, so the margin kept here is MLL, not the
        // markup used when PCUSTOG changes.
        if (!FRecalculando) {
            if (FConfig->ManterMargemVista)
                ajustarPreco(*TabelaPrincipal.FieldByName("PVISTA"), tmMargemLiquida,
                             TabelaPrincipal.FieldByName("MLL")->AsFloat());
            if (FConfig->ManterMargemOutros)
                paraCadaPreco([this](TDataSet& p) {
                    ajustarPreco(*p.FieldByName("VALOR"), tmMargemLiquida, p.FieldByName("MLL")->AsFloat());
                });
            RecalcularMargens();
        }
        // A variable cost typed as a total makes its breakdown obsolete. FGravandoVariavel marks
        // the writes that come from RecalcularCustoVariavel; without it the breakdown row would be
        // removed by its own sum. A row still being inserted is not stored yet, so it is cancelled
        // instead of deleted.
        if (!FGravandoVariavel && dstCustoVariavel.Active() && !dstCustoVariavel.IsEmpty()) {
            if (dstCustoVariavel.State() == db::TDataSetState::dsInsert)
                dstCustoVariavel.Cancel();
            else
                dstCustoVariavel.Delete();
        }
    };
    t.FieldByName("MLL")->OnChange = [this](TField& f) {
        // This is the way from a typed net margin to the price. The opposite way, CalcularMLL,
        // writes the field through semRegra, so the two do not call each other in a circle.
        if (FRecalculando) return;
        ajustarPreco(*TabelaPrincipal.FieldByName("PVISTA"), tmMargemLiquida, f.AsFloat());
    };
    t.FieldByName("PVISTA")->OnChange = [this](TField& f) { acertarPrecoVista(f); };
    t.FieldByName("FATOR_UNIDADE")->OnChange = [this](TField& f) { fatorAlterado(f); };
    t.FieldByName("CARGA_TRIBUTARIA")->OnChange = [this](TField&) { CalcularCargaTributaria(); };
    t.OnCalcFields = [this](TDataSet& d) {
        const Currency compra = d.FieldByName("PCOMPRA")->AsCurrency();
        // Each part of the cost is shown as a share of the purchase price: freight of 2.50 on a
        // purchase of 50.00 gives 5 %. Without a purchase price the share is 0, which also avoids
        // the division by zero.
        for (const char* n : {"IMPOSTOS", "FRETE", "OUTROS", "DESCONTO"})
            d.FieldByName(std::string("P") + n)
                ->SetAsFloat(compra.IsZero() ? 0 : d.FieldByName(n)->AsFloat() / compra.ToDouble() * 100.0);
        std::string lista = d.FieldByName("LISTA_REFERENCIA")->AsString();
        // REFERENCIA shows the first entry of the comma-separated list, so "A12,B7" gives "A12". A
        // list without a comma is taken whole.
        const size_t virgula = lista.find(',');
        d.FieldByName("REFERENCIA")->SetAsString(virgula == std::string::npos ? lista : lista.substr(0, virgula));
        // The burden is a percentage of the cash price. At 31.45 % a price of 10.00 carries 3.145,
        // shown as 3.15.
        const double carga = CargaTributariaDoProduto(d);
        d.FieldByName("CARGA_TRIBUTARIA2")->SetAsFloat(carga);
        // Halves away from zero, on the exact figures.
        d.FieldByName("VALOR_TRIBUTOS")
            ->SetAsCurrency(rtl::MulDivCurr(d.FieldByName("PVISTA")->AsCurrency(), Currency::FromDouble(carga), 1,
                                            100, 2));
    };
}

// These rules only shape what is read: the type's text and the margins of each row. The margins
// come from the price and costs stored in that history row, not from the product's present ones,
// so an old row keeps the result it had at the time.
void TDMProdutos::ligarRegrasHistoricos() {
    // An entry's type as its code and name ("CP - Compra").
    qryHistoricoEntradas.AfterOpen = [](TDataSet& d) {
        d.FieldByName("TIPO")->OnGetText = [](TField& f, std::string& texto, bool) {
            const std::string tipo = rtl::Trim(f.AsString());
            texto = tipo.empty() ? tipo : tipo + " - " + NomeTipoEntrada(tipo);
        };
    };
    // The margins of each sale-price change over the costs of its moment.
    qryHistoricoVenda.OnCalcFields = [](TDataSet& d) {
        const Currency valor = d.FieldByName("VALOR")->AsCurrency(), custo = d.FieldByName("PCUSTOG")->AsCurrency();
        const double mlv = MargemMLV(valor, custo);
        d.FieldByName("MLC")->SetAsFloat(MargemMLC(valor, custo));
        d.FieldByName("MLV")->SetAsFloat(mlv);
        // The net margin is the margin on the price less the variable cost, both percentages: 30
        // less 12.5 gives 17.5. A price of 0 shows 0 instead of a margin made of the cost alone.
        d.FieldByName("MLL")->SetAsFloat(valor.Raw() == 0 ? 0 : mlv - d.FieldByName("CUSTO_VARIAVEL")->AsFloat());
    };
}

void TDMProdutos::ligarRegrasPrecos() {
    // Price rows: no insert or delete by the user.
    db::TIBDataSet& p = TabelaDetalhe;
    p.BeforeInsert = [this](TDataSet&) {
        // Abort ends the operation with a silent exception, so the user sees no message. The
        // module's own code raises FDetalheLiberado around the inserts of TabelaDetalheAfterOpen
        // and the rewriting of codes in propagarCodigo.
        if (!FDetalheLiberado) rtl::Abort();
    };
    p.BeforeDelete = [this](TDataSet&) {
        if (!FDetalheLiberado) rtl::Abort();
    };
    p.FieldByName("VALOR")->OnValidate = [this](TField& f) { VerificarPermissaoAlteracao(f); };
    p.FieldByName("VALOR")->OnChange = [this](TField& f) { acertarValorTabela(f); };

    // Quantity discounts.
    TBDescontos.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PRODUTO")->SetAsString(codigo());
        d.FieldByName("QUANT")->SetAsCurrency(Currency());
        d.FieldByName("PDESCONTO")->SetAsFloat(0);
    };
    TBReferencias.OnNewRecord = [this](TDataSet& d) { d.FieldByName("PRODUTO")->SetAsString(codigo()); };
}

// The breakdowns, additional units, company-state taxation and companions.
void TDMProdutos::ligarRegrasDetalhes() {
    // The breakdowns.
    dstCustoReposicao.OnNewRecord = [this](TDataSet& d) {
        // The code goes in first, then the row is filled from the product's present totals. The
        // argument true asks for the warning when a tax total could not be split.
        d.FieldByName("CODIGO")->SetAsString(codigo());
        IniciarDetalheCustoAquisicao(true);
    };
    // A change in any column but the key adds the breakdown up again into the product row. The
    // handlers also fire while the row is being seeded, and FIniciandoAquisicao makes them return
    // without effect then.
    for (int i = 0; i < dstCustoReposicao.FieldCount(); ++i)
        if (dstCustoReposicao.Fields()[i]->FieldName() != "CODIGO")
            dstCustoReposicao.Fields()[i]->OnChange = [this](TField&) { RecalcularCustoAquisicao(); };
    dstCustoVariavel.OnNewRecord = [this](TDataSet& d) {
        {
            // Each zero written below fires RecalcularCustoVariavel, and this flag silences those
            // calls. The inner block matters: the flag must be down again before the explicit call
            // after it, which would otherwise return at once. That one call leaves CUSTO_VARIAVEL
            // at 0 for a fresh breakdown.
            rtl::TFlagGuard iniciando(FIniciandoVariavel);
            d.FieldByName("CODIGO")->SetAsString(codigo());
            // The loop starts at 1 because column 0 is taken to be CODIGO. RecalcularCustoVariavel
            // relies on the same order, so the key must stay the first column of the query.
            for (int i = 1; i < d.FieldCount(); ++i) d.Fields()[i]->SetAsFloat(0);
        }
        RecalcularCustoVariavel();
    };
    for (int i = 0; i < dstCustoVariavel.FieldCount(); ++i)
        if (dstCustoVariavel.Fields()[i]->FieldName() != "CODIGO")
            dstCustoVariavel.Fields()[i]->OnChange = [this](TField&) { RecalcularCustoVariavel(); };

    // Additional units.
    dstUnidades.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PRODUTO")->SetAsString(codigo());
        for (const char* n : {"PERMITIR_VENDA", "PERMITIR_VENDA_PDV", "FRACIONADO"}) d.FieldByName(n)->SetAsInteger(1);
        for (const char* n : {"TRIBUTAVEL_NACIONAL", "TRIBUTAVEL_EXPORTACAO", "TIPO_CODBARRA"})
            d.FieldByName(n)->SetAsInteger(0);
    };
    // A unit chosen brings its description and its conversion from the
    // product's unit; a conversion typed gives the row's factor, on the same
    // base as the product's own.
    dstUnidades.FieldByName("UNIDADE")->OnValidate = [this](TField& f) {
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO, FATOR from UNIDADES where UNIDADE = :U",
            [&](db::TIBSQL& q) { q.ParamByName("U")->SetAsString(f.AsString()); },
            [&](db::TIBSQL& q) {
                achou = true;
                // The conversion says how many product units make one of this unit. With a product
                // factor of 2 and a unit factor of 12 it is 6, and the change rule of
                // FATOR_CONVERSAO then stores 2 * 6 = 12 as the row's factor. Without a product
                // factor there is no ratio, so both are cleared.
                const double fatorProduto = TabelaPrincipal.FieldByName("FATOR_UNIDADE")->AsFloat();
                TField& conversao = *dstUnidades.FieldByName("FATOR_CONVERSAO");
                if (fatorProduto == 0)
                    conversao.Clear();
                else
                    conversao.SetAsFloat(q.FieldByName("FATOR")->AsFloat() / fatorProduto);
                dstUnidades.FieldByName("DESCRICAO")->SetAsString(q.FieldByName("DESCRICAO")->AsString());
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
    };
    dstUnidades.FieldByName("FATOR_CONVERSAO")->OnChange = [this](TField& f) {
        TField& fator = *dstUnidades.FieldByName("FATOR_UNIDADE");
        // An empty conversion empties the factor too. Multiplying would store 0, a real value,
        // where nothing is known.
        if (f.IsNull())
            fator.Clear();
        else
            fator.SetAsFloat(TabelaPrincipal.FieldByName("FATOR_UNIDADE")->AsFloat() * f.AsFloat());
    };
    dstUnidades.FieldByName("CODIGO_BARRAS")->OnValidate = [this](TField& f) {
        VerificarDuplicidadeCodBarras(f);
        if (FConfig->ConsultarGTIN && !rtl::Trim(f.AsString()).empty())
            ConsultarGTIN(f.AsString(), false, *dstUnidades.FieldByName("TIPO_CODBARRA"), true);
    };
    dstUnidades.OnCalcFields = [this](TDataSet& d) {
        // The cash price is brought to factor 1 and then up to this unit: 5.00 at product factor 1
        // gives 60.00 for a unit of factor 12. The rows can be calculated while the product table
        // is closed, hence the Active test. No factor means a price of zero.
        const double fatorProduto = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("FATOR_UNIDADE")->AsFloat() : 0;
        if (fatorProduto == 0) {
            d.FieldByName("PRECO")->SetAsCurrency(Currency());
            return;
        }
        const Currency vista = TabelaPrincipal.FieldByName("PVISTA")->AsCurrency();
        d.FieldByName("PRECO")->SetAsCurrency(
            MoedaCalculada(vista.ToDouble() / fatorProduto * d.FieldByName("FATOR_UNIDADE")->AsFloat()));
    };

    // The company-state taxation.
    dstTributacaoEstado.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PRODUTO")->SetAsString(codigo());
        d.FieldByName("UF")->SetAsString(FConfig->UF);
    };
    dstTributacaoEstado.FieldByName("TRIB_SAIDA")->OnValidate = [this](TField& f) {
        if (f.IsNull()) return;
        bool achou = false;
        // INCIDENCIA decides what the single rate stands for: with '1' a rate of 18 is read as
        // ICMS 18 and ISS 0, with '2' the other way round. Any other value is refused before a
        // column is copied, so the row is not left half filled.
        ConsultarLinhas(
            "select CODIGO, case when INCIDENCIA = '1' then ALIQUOTA else 0 end ICMS, case when INCIDENCIA = '2' "
            "then ALIQUOTA else 0 end ISS, FCP, ALIQUOTA, ALIQUOTA_ST, FCP_ST, ICMS_REDUCAO_BC, DESCRICAO, ICMS_CST, "
            "ST, INCIDENCIA, ISENTO_832_98 from TRIBUTACOES where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                const std::string incidencia = q.FieldByName("INCIDENCIA")->AsString();
                if (incidencia != "1" && incidencia != "2") throw rtl::Exception("Tipo do Imposto inválido");
                for (const char* n : {"ICMS", "ISS", "FCP", "ALIQUOTA", "ALIQUOTA_ST", "FCP_ST", "ICMS_REDUCAO_BC",
                                      "DESCRICAO", "ICMS_CST", "ST", "INCIDENCIA"})
                    dstTributacaoEstado.FieldByName(n)->SetAsVariant(q.FieldByName(n)->AsVariant());
                // The product row carries its own copy of the rule's main figures, and CSTPorUF
                // and CargaTributariaDoProduto read them from there. The copy happens only while
                // the product is being edited, and without a request for authorisation, since
                // these values follow from the rule chosen. The rule's ALIQUOTA_ST is called
                // ICMS_ST in the product.
                if (EmEdicaoProduto(TabelaPrincipal)) {
                    rtl::TFlagGuard semPermissao(FSemPermissao);
                    TabelaPrincipal.FieldByName("TRIB_SAIDA")->SetAsInteger(f.AsInteger());
                    TabelaPrincipal.FieldByName("ICMS_CST")->SetAsString(q.FieldByName("ICMS_CST")->AsString());
                    TabelaPrincipal.FieldByName("ICMS")->SetAsFloat(q.FieldByName("ICMS")->AsFloat());
                    TabelaPrincipal.FieldByName("ISS")->SetAsFloat(q.FieldByName("ISS")->AsFloat());
                    TabelaPrincipal.FieldByName("FCP")->SetAsFloat(q.FieldByName("FCP")->AsFloat());
                    TabelaPrincipal.FieldByName("ICMS_ST")->SetAsFloat(q.FieldByName("ALIQUOTA_ST")->AsFloat());
                }
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    };

    // Single-row companions take the product code.
    for (db::TIBDataSet* d : {&dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstProdutoAtivoImob, &dstProdutoArmamento,
                              &dstProdutoMedicamento, &dstProdutoCombustivel, &dstProdutoPapelImune, &dstContabilidade,
                              &dstServicoEspecifico})
        d->OnNewRecord = [this](TDataSet& ds) {
            ds.FieldByName("CODIGO")->SetAsString(codigo());
            // One handler serves all these companions. The presence of EXISTE_REGISTRO marks the
            // one that also has FRETE, SEGURO and DESPESA columns to set to zero; the others take
            // the code and nothing more.
            if (TField* e = ds.FindField("EXISTE_REGISTRO")) {
                for (const char* n : {"FRETE", "SEGURO", "DESPESA"}) ds.FieldByName(n)->SetAsInteger(0);
                e->SetAsInteger(0);
            }
        };
    dstProdutoInsumos.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsString(codigo());
        // Items are numbered on from the last one known, 4 after 3. The counter advances when the
        // row is begun, not when it is posted.
        d.FieldByName("ITEM")->SetAsInteger(++FUltimoInsumo);
        d.FieldByName("QUANTIDADE")->SetAsFloat(0);
        d.FieldByName("PERDA_PERCENTUAL")->SetAsFloat(0);
    };
}

void TDMProdutos::ligarRegrasPromocoes() {
    // Promotions.
    db::TIBDataSet& pr = dstPromocao;
    pr.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsString(codigo());
        d.FieldByName("TIPO")->SetAsString("0");
        // The new promotion is placed one level above the highest one known.
        // PercentualPromocaoProduto reads the levels from the top down, so it takes precedence
        // over the earlier ones. FUltimoNivel itself moves only in AfterPost, so a cancelled
        // promotion uses up no level.
        d.FieldByName("NIVEL")->SetAsInteger(FUltimoNivel + 1);
        // The percentages start at 0 with their change rule detached. With the rule attached, a 0
        // % discount would at once write the full cash price into the promotional value columns.
        for (const char* n : {"PROMG", "PROMV", "PROMP"}) semRegra(*d.FieldByName(n), [](TField& c) { c.SetAsFloat(0); });
        d.FieldByName("HORA_INICIO")->SetAsDateTime(rtl::EncodeTime(0, 0, 0, 0));
        d.FieldByName("HORA_FIM")->SetAsDateTime(rtl::EncodeTime(23, 59, 0, 0));
    };
    pr.BeforePost = [](TDataSet& d) {
        TField* ini = d.FieldByName("DATAHORA_INICIO");
        TField* fim = d.FieldByName("DATAHORA_FIM");
        // The day comes from the date column and the time from HORA_INICIO, whatever time the date
        // column held: day 45000.30 with 0.25 (06:00) becomes 45000.25. A null date is an open
        // limit and stays so, and a value without a day part is not touched.
        if (!ini->IsNull() && std::floor(ini->AsDateTime()) > 0) {
            const double hora = d.FieldByName("HORA_INICIO")->AsDateTime();
            ini->SetAsDateTime(std::floor(ini->AsDateTime()) + (hora - std::floor(hora)));
        }
        if (!fim->IsNull() && std::floor(fim->AsDateTime()) > 0) {
            const double hora = d.FieldByName("HORA_FIM")->AsDateTime();
            int h, m, s, ms;
            // The end is stretched to the last second of its minute, since the search compares it
            // with the exact moment: 18:30 is stored as 18:30:59 and the promotion still holds at
            // 18:30:40. HORA_FIM receives the same time, so the two columns agree.
            rtl::DecodeTime(hora - std::floor(hora), h, m, s, ms);
            const double ate = rtl::EncodeTime(h, m, 59, 0);
            d.FieldByName("HORA_FIM")->SetAsDateTime(ate);
            fim->SetAsDateTime(std::floor(fim->AsDateTime()) + ate);
        }
    };
    // The promotion page edits the rows directly: every change needs the
    // right (the code written into them on a code change is no change).
    for (db::TDataSetNotifyEvent* antes : {&pr.BeforeInsert, &pr.BeforeEdit, &pr.BeforeDelete})
        *antes = [this](TDataSet&) {
            if (!FDetalheLiberado && !LiberarAlteracaoPromocao()) rtl::Abort();
        };
    // The highest level is raised once the row is really stored. Posting an older promotion with a
    // lower level does not bring it down, thanks to the max.
    pr.AfterPost = [this](TDataSet& d) { FUltimoNivel = std::max(FUltimoNivel, d.FieldByName("NIVEL")->AsInteger()); };
    for (const char* n : {"DATAHORA_INICIO", "DATAHORA_FIM"})
        pr.FieldByName(n)->OnSetText = [](TField& f, const std::string& texto) {
            const std::string t = rtl::Trim(texto);
            if (t.empty()) {
                f.Clear();
                return;
            }
            rtl::TDateTime v;
            if (!rtl::TryTypedToDateTime(t, v)) throw rtl::EConvertError(rtl::TypedDateRefusal(t, f.DisplayLabel()));
            // An end date typed without a time means the whole day, so it goes to 23:59:59; the
            // colon is what tells that a time was typed. When the row is posted, BeforePost puts
            // the time of HORA_FIM in its place.
            if (f.FieldName() == "DATAHORA_FIM" && v > 0 && t.find(':') == std::string::npos)
                v = std::floor(v) + rtl::EncodeTime(23, 59, 59, 0);
            f.SetAsDateTime(v);
        };
    struct TPar {
        const char* percentual;
        const char* valor;
    };
    for (const TPar& par : {TPar{"PROMG", "VALOR_PROMG"}, TPar{"PROMV", "VALOR_PROMV"}, TPar{"PROMP", "VALOR_PROMP"}}) {
        const std::string valor = par.valor, percentual = par.percentual;
        pr.FieldByName(par.percentual)->OnChange = [this, valor](TField& f) {
            // Percentage and value each recalculate the other, and the test for a difference stops
            // the exchange. With a cash price of 20.00, typing 10 % writes 18.00; the value's rule
            // then finds 10 % again and writes nothing.
            const Currency v = PrecoPromocional(f.AsFloat());
            TField* alvo = dstPromocao.FieldByName(valor);
            if (alvo->AsCurrency() != v) alvo->SetAsCurrency(v);
        };
        pr.FieldByName(par.valor)->OnChange = [this, percentual](TField& f) {
            PercentualPorValorPromocional(*dstPromocao.FieldByName(percentual), f.AsCurrency());
        };
    }
}

void TDMProdutos::ligarRegrasFoto() {
    // The photo: the picture goes into the IMAGEM row behind it.
    dstFotoProduto.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PRODUTO")->SetAsString(codigo());
        // The module works with a single photo per product, kept as item 1.
        d.FieldByName("ITEM")->SetAsInteger(1);
    };
    dstFotoProduto.BeforePost = [this](TDataSet& d) {
        TField* id = d.FieldByName("IMAGEM_ID");
        // The picture is stored in dstImagem and the product's photo row refers to it by
        // IMAGEM_ID. This runs before the post because a new image gets its number from the
        // generator here, and that number must be in the photo row when it is stored. A known
        // image is overwritten in place, so replacing a photo creates no second image row.
        if (!dstImagem.Active()) abrir(dstImagem, false);
        if (!id->IsNull() && dstImagem.Locate("ID", rtl::Variant(id->AsInteger()))) {
            dstImagem.Edit();
        } else {
            dstImagem.Append();
            const int novo = GenID("GEN_IMAGEM_ID", 1, FBancoDados);
            dstImagem.FieldByName("ID")->SetAsInteger(novo);
            id->SetAsInteger(novo);
        }
        dstImagem.FieldByName("IMAGEM")->Assign(*d.FieldByName("IMAGEM"));
        dstImagem.Post();
    };
}

void TDMProdutos::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("PRODUTO")->SetAsString(codigo());
    // VALOR starts at zero without its change rule, which would otherwise run acertarValorTabela
    // on a row not yet filled in. MLC and MLV are then set to zero directly.
    semRegra(*DataSet.FieldByName("VALOR"), [](TField& f) { f.SetAsCurrency(Currency()); });
    DataSet.FieldByName("MLC")->SetAsFloat(0);
    DataSet.FieldByName("MLV")->SetAsFloat(0);
}

// A new product starts with one row per price table, inactive ones too.
void TDMProdutos::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterOpen(DataSet);
    if (TabelaPrincipal.State() != db::TDataSetState::dsInsert || !FConfig->HabilitarOutrosPrecos) return;
    // The price tables are read in full before the first row is added, so no query stays open
    // while the detail rows are being written.
    std::vector<std::pair<int, std::string>> tabelas;
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from PRECOS order by CODIGO", nullptr,
        [&](db::TIBSQL& q) { tabelas.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsString()); },
        FBancoDados);
    TSemControles semControles(DataSet);
    // Without this flag the BeforeInsert rule would abort the first Append. It falls again when
    // the method ends, also by an exception, and the user is then barred from adding rows once
    // more.
    rtl::TFlagGuard liberado(FDetalheLiberado);
    for (const auto& [cod, descricao] : tabelas) {
        // A price table that already has its row is skipped, so opening the details again during
        // the same insert makes no duplicates.
        if (DataSet.Locate("PRECO", rtl::Variant(cod))) continue;
        DataSet.Append();
        DataSet.FieldByName("PRECO")->SetAsInteger(cod);
        DataSet.FieldByName("DESCRICAO")->SetAsString(descricao);
        DataSet.Post();
    }
    DataSet.First();
}

// ---- Checks -----------------------------------------------------------------------

void TDMProdutos::VerificarPermissaoAlteracao(db::TField& Campo) {
    // Returning without an exception accepts the change. It is accepted at once for users with the
    // right (level 2 or above), for values the module derives itself (the two flags) and for
    // fields with a negative tag. A new product needs no authorisation either, as the next test
    // shows.
    if (Usuario.Master || Usuario.AlterarProduto >= 2 || FRecalculando || FSemPermissao || Campo.Tag < 0) return;
    if (TabelaPrincipal.State() == db::TDataSetState::dsInsert || FInserindo) return;
    // During validation the field already reads as the new value, so the request tells the
    // authoriser which field changes, to what, and for which product.
    const std::string descricao = rtl::Format(
        "Alteração de campo de produto: %s, para %s. Produto: %s - %s",
        {Campo.DisplayLabel(), Campo.AsString(), codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()});
    // The exception is what refuses the change: raised inside OnValidate, it keeps the new value
    // out of the field.
    if (!autorizar(descricao, [](const TUsuario& a) { return a.Master || a.AlterarProduto >= 2; }))
        throw rtl::Exception("Autorizador sem permissões suficientes");
}

// Shared rule of the code fields. SQL must return the description in its first column and take the
// code as :CODIGO; Destino names the product column that shows it. An unknown code raises Mensagem
// with the field's label and the code, and the validation fails.
void TDMProdutos::descricaoPorCodigo(db::TField& Codigo, const std::string& SQL, const std::string& Destino,
                                     const std::string& Mensagem) {
    TField* destino = TabelaPrincipal.FieldByName(Destino);
    if (Codigo.IsNull() || rtl::Trim(Codigo.AsString()).empty()) {
        // An emptied code is valid and only takes its description away. The remembered copy is
        // cleared together with the field, as the successful path further down updates both;
        // changing one alone would leave them apart.
        descricaoLembrada(*destino).clear();
        destino->Clear();
        return;
    }
    rtl::Variant v = consultarValor(FBancoDados, SQL, [&](db::TIBSQL& q) {
        // The parameter is bound by the field's own type, because some codes are numbers and
        // others, such as the unit, are text.
        if (Codigo.DataType() == db::TFieldType::ftInteger)
            q.ParamByName("CODIGO")->SetAsInteger(Codigo.AsInteger());
        else
            q.ParamByName("CODIGO")->SetAsString(Codigo.AsString());
    });
    if (v.IsNull()) throw rtl::Exception(rtl::Format(Mensagem, {Codigo.DisplayLabel(), Codigo.AsString()}));
    descricaoLembrada(*destino) = v.AsString();
    destino->SetAsString(v.AsString());
    if (Destino == "NOME_FORNECEDOR") FNomeFornecedor = v.AsString();
}

// Looks for the barcode among the products and among their additional units. Rows of the product
// being edited are left out, so the same barcode on the product and on one of its own units is not
// reported. An empty barcode is not compared at all.
void TDMProdutos::VerificarDuplicidadeCodBarras(db::TField& Campo) {
    const std::string barras = rtl::Trim(Campo.AsString());
    if (barras.empty()) return;
    std::vector<std::string> blocos;
    ConsultarLinhas(
        "select P.CODIGO, P.DESCRICAO, P.CODIGO_BARRAS, P.UNIDADE, P.FATOR_UNIDADE from PRODUTOS P\n"
        "where P.CODIGO_BARRAS = :BARRAS and P.CODIGO <> :PRODUTO\nunion all\n"
        "select P.CODIGO, P.DESCRICAO, U.CODIGO_BARRAS, U.UNIDADE, U.FATOR_UNIDADE from PRODUTOS_UNIDADES U\n"
        "inner join PRODUTOS P on (P.CODIGO = U.PRODUTO)\nwhere U.CODIGO_BARRAS = :BARRAS and U.PRODUTO <> :PRODUTO",
        [&](db::TIBSQL& q) {
            q.ParamByName("BARRAS")->SetAsString(barras);
            q.ParamByName("PRODUTO")->SetAsString(codigo());
        },
        [&](db::TIBSQL& q) {
            blocos.push_back(rtl::Format(
                "Código do produto: %s\r\nDescrição: %s\r\nCódigo de barras: %s\r\nUnidade: %s",
                {q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString(), q.Fields(3)->AsString()}));
        },
        FBancoDados);
    if (blocos.empty()) return;
    std::string texto;
    // The message lists at most five matches and counts the rest: with 7 found, five are shown and
    // the last line speaks of 2 more. A duplicate is a question, not a prohibition; only a refusal
    // raises the exception.
    for (size_t i = 0; i < blocos.size() && i < 5; ++i) texto += (i ? "\r\n\r\n" : "") + blocos[i];
    if (blocos.size() > 5)
        texto += rtl::Format("\r\n\r\n[Mais %d registro(s) duplicado(s) não mostrado(s)]",
                             {static_cast<int>(blocos.size() - 5)});
    if (!Confirmar(rtl::Format("Código de barras já cadastrado.\r\n\r\n%s\r\n\r\nContinuar assim mesmo?", {texto}),
                   true))
        throw rtl::Exception("Código de barras já cadastrado");
}

int TDMProdutos::GetProxCodigoDisponivel(long long Inicial) {
    // With the option off the number comes back unchanged, so callers need not test the option
    // themselves.
    if (!FConfig->BuscarPrimeiroCodigo) return static_cast<int>(Inicial);
    try {
        // Finds the highest code from Inicial upwards whose predecessor also exists and answers
        // the number after it. With 10, 11 and 12 in use and Inicial 10, codes 11 and 12 qualify,
        // the maximum is 12 and the answer is 13. When none qualifies the Null becomes 1, and the
        // comparison below raises it to Inicial.
        rtl::Variant v = consultarValor(
            FBancoDados,
            "select max(cast(CODIGO as integer)) from PRODUTOS P where cast(P.CODIGO as integer) >= :INICIAL and "
            "exists(select CODIGO from PRODUTOS P2 where cast(P2.CODIGO as integer) = cast(P.CODIGO as integer) - 1)",
            [&](db::TIBSQL& q) { q.ParamByName("INICIAL")->SetAsLargeInt(Inicial); });
        long long proximo = v.IsNull() ? 1 : v.AsInt64() + 1;
        return static_cast<int>(proximo < Inicial ? Inicial : proximo);
    } catch (const std::exception&) {
        // The cast to integer fails as soon as a code in the table is not a number. The option is
        // then switched off, in memory and in the stored configuration, so that the failing search
        // is not repeated for each new product. The typed number is used as it is.
        FConfig->BuscarPrimeiroCodigo = false;
        GravarConfiguracao("parametros.cadastros.buscar_primeiro_codigo_disponivel", TipoConfigBooleano,
                           rtl::Variant(0), FBancoDados);
        return static_cast<int>(Inicial);
    }
}

// The CST of an operation with a state: the company-state exit rule's,
// unless "compras.gerar_cst_uf_tipo" is on and a rule of that state gives
// one for the direction (not for an exit inside the company's own state).
bool TDMProdutos::CSTPorUF(int Tipo, const std::string& UF, std::string& CST) {
    // The product's own CST is the starting value, and the rule of the other state only replaces
    // it when it has one. With the product table closed the CST is empty and the result false.
    CST = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("ICMS_CST")->AsString() : std::string();
    if (FConfig->CSTPorUFTipo && !(Tipo == 1 && UF == FConfig->UF) && TabelaPrincipal.Active()) {
        AbrirTributacoes();
        if (dstTributacoes.Locate("UF", rtl::Variant(UF))) {
            // Direction 0 reads the entry column, any other the exit column. A blank column counts
            // as no rule, and the product's CST stays.
            const std::string proprio = rtl::Trim(dstTributacoes.FieldByName(Tipo == 0 ? "CSTE" : "CSTS")->AsString());
            if (!proprio.empty()) CST = proprio;
        }
    }
    return !CST.empty();
}

// The approximate tax burden of a product row: the product's own figure
// (source 1), or the IBPT table's rates for its NCM (or service code) under
// its company-state rule (source 2): national federal rates when the CST's
// origin is national, imported ones otherwise.
double TDMProdutos::CargaTributariaDoProduto(db::TDataSet& d) {
    if (FConfig->OrigemTributos == 1) return d.FieldByName("CARGA_TRIBUTARIA")->AsFloat();
    // Source 2 depends on the product's taxation rule, so a product without one has no burden. Any
    // source other than 1 or 2 also gives 0.
    if (FConfig->OrigemTributos != 2 || d.FieldByName("TRIB_SAIDA")->IsNull()) return 0;
    const TDMIbpt& ibpt = DMIbpt();
    const std::string ex = rtl::Trim(d.FieldByName("EX_IPI")->AsString());
    const TIBPTaxRegistro* r = nullptr;
    // Type 9 is searched by its NBS code and, when that is blank, by the service list code; the
    // other types are searched by NCM.
    if (TipoProdutoDoValor(d.FieldByName("TIPO")->AsInteger()) == 9) {
        const std::string nbs = rtl::Trim(d.FieldByName("NBS")->AsString());
        if (!nbs.empty()) {
            r = ibpt.LocalizarNCM(nbs, ex, tabNBS);
        } else {
            std::string lst = rtl::Trim(d.FieldByName("LST")->AsString());
            lst = rtl::StringReplace(lst, ".", "", rtl::rfReplaceAll);
            // The service code is searched with four digits and no dot, so "7.02" becomes "702"
            // and then "0702".
            if (lst.size() < 4) lst.insert(0, 4 - lst.size(), '0');
            r = ibpt.LocalizarNCM(lst, ex, tabServicos);
        }
    } else {
        r = ibpt.LocalizarNCM(rtl::Trim(d.FieldByName("NCM")->AsString()), ex, tabNCM, false, true);
    }
    if (!r) return 0;
    const std::string cst = d.FieldByName("ICMS_CST")->AsString();
    // The first character of the CST tells the origin of the goods. 0, 3, 4 and 5 take the
    // national federal rate; the others, and an empty CST, take the imported one. State and
    // municipal rates are added in both cases: 13.45 + 18 + 0 gives 31.45.
    const bool nacional = !cst.empty() && (cst[0] == '0' || cst[0] == '3' || cst[0] == '4' || cst[0] == '5');
    return (nacional ? r->FederalNacional : r->FederalImportado) + r->Estadual + r->Municipal;
}

// The burden and its value are calculated fields: every change of the row
// (price, NCM, NBS, EX, service code, the company-state rule copied into
// the row) recomputes them, so nothing is left to do here but keep the
// module's entry point.
void TDMProdutos::CalcularCargaTributaria() {}

// Writes the present product code into the detail data after the code changed. The first group may
// hold several rows, so each row of an open table is edited and posted. The second holds single
// rows, changed only if they are being edited; their post is left to whoever edits them.
void TDMProdutos::propagarCodigo() {
    const std::string cod = codigo();
    for (db::TIBDataSet* d : {static_cast<db::TIBDataSet*>(&TabelaDetalhe), &TBReferencias, &dstTributacoes,
                              &dstSeriacao, &TBDescontos, &dstFotoProduto, &dstPromocao, &dstProdutoInsumos,
                              &dstUnidades}) {
        if (!d->Active()) continue;
        const char* chave = d->FindField("PRODUTO") ? "PRODUTO" : "CODIGO";
        // The flag lets these edits pass the rules of the price rows and promotions. Without it, a
        // mere change of code would ask for the right to alter promotions.
        FDetalheLiberado = true;
        for (d->First(); !d->Eof(); d->Next()) {
            d->Edit();
            d->FieldByName(chave)->SetAsString(cod);
            d->Post();
        }
        FDetalheLiberado = false;
    }
    for (db::TIBDataSet* d : {&dstTributacaoEstado, &dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstProdutoAtivoImob,
                              &dstProdutoArmamento, &dstProdutoMedicamento, &dstProdutoCombustivel,
                              &dstProdutoPapelImune, &dstContabilidade, &dstCustoReposicao, &dstCustoVariavel,
                              &dstServicoEspecifico})
        if (EmEdicaoProduto(*d)) d->FieldByName(d->FindField("PRODUTO") ? "PRODUTO" : "CODIGO")->SetAsString(cod);
}

// ---- Costs, margins, prices ----------------------------------------------------

int TDMProdutos::decimaisVenda() const { return FConfig->Decimais; }

// Gathers cost and variable cost from the product row and leaves the calculation to the free
// function of the same name. The quarv:: prefix is needed, since the plain name would find this
// method again.
Currency TDMProdutos::PrecoPorMargem(db::TField& Campo, int Tipo, double Margem) {
    return quarv::PrecoPorMargem(TabelaPrincipal.FieldByName("PCUSTOG")->AsCurrency(), Tipo, Margem,
                                 TabelaPrincipal.FieldByName("CUSTO_VARIAVEL")->AsFloat(), Campo.AsCurrency(),
                                 decimaisVenda());
}

void TDMProdutos::CalcularPrecoVista(double Margem) {
    TField& pv = *TabelaPrincipal.FieldByName("PVISTA");
    // The assignment runs PVISTA's change rule, so margins, unit prices and possibly the other
    // price tables follow from here.
    pv.SetAsCurrency(PrecoPorMargem(pv, FConfig->TipoMargem, Margem));
}

void TDMProdutos::CalcularPrecoTabela(double Margem) {
    // A field can be written only in a row being edited or inserted, and the current price row may
    // be just browsed at this point.
    if (!EmEdicaoProduto(TabelaDetalhe)) TabelaDetalhe.Edit();
    TField& v = *TabelaDetalhe.FieldByName("VALOR");
    v.SetAsCurrency(PrecoPorMargem(v, FConfig->TipoMargem, Margem));
}

void TDMProdutos::AplicarPercentualCompra(const std::string& NomeCampo, double Percentual) {
    // Turns a percentage of the purchase price into an amount: 5 % of 80.00 writes 4.00. The write
    // runs the column's change rule, so the cost chain is recalculated too.
    TabelaPrincipal.FieldByName(NomeCampo)->SetAsCurrency(
        MoedaCalculada(TabelaPrincipal.FieldByName("PCOMPRA")->AsFloat() * Percentual / 100.0));
}

// The margin is a consequence of price and cost, so it is written under FSemPermissao and asks for
// no authorisation. CalcularMLV works the same way.
void TDMProdutos::CalcularMLC(db::TField& Campo, Currency Preco) {
    rtl::TFlagGuard semPermissao(FSemPermissao);
    Campo.SetAsFloat(MargemMLC(Preco, TabelaPrincipal.FieldByName("PCUSTOG")->AsCurrency()));
}

void TDMProdutos::CalcularMLV(db::TField& Campo, Currency Preco) {
    rtl::TFlagGuard semPermissao(FSemPermissao);
    Campo.SetAsFloat(MargemMLV(Preco, TabelaPrincipal.FieldByName("PCUSTOG")->AsCurrency()));
}

void TDMProdutos::CalcularMLL(db::TField& Campo, Currency Preco) {
    const double mll = MargemMLL(Preco, TabelaPrincipal.FieldByName("PCUSTOG")->AsCurrency(),
                                 TabelaPrincipal.FieldByName("CUSTO_VARIAVEL")->AsFloat());
    // An unchanged margin is not written again. The null test comes first because a null field
    // reads as 0, and without it a calculated margin of 0 would never be stored.
    if (!Campo.IsNull() && Campo.AsFloat() == mll) return;
    rtl::TFlagGuard semPermissao(FSemPermissao);
    // The change rule of the product's MLL derives the price from the margin. Left attached, it
    // would answer this write with a new price, which would calculate the margin again.
    semRegra(Campo, [&](TField& f) { f.SetAsFloat(mll); });
}

void TDMProdutos::ajustarPreco(db::TField& Campo, int Tipo, double Margem) {
    const Currency novo = PrecoPorMargem(Campo, Tipo, Margem);
    // Equal prices are not written, so the change rule and the authorisation of the price field do
    // not run for a price that stays the same.
    if (novo != Campo.AsCurrency()) Campo.SetAsCurrency(novo);
}

void TDMProdutos::CalcularCustoReposicao() {
    // While fatorAlterado is at work it calculates this cost itself from the parts it has
    // rescaled. A calculation after each single part would mix old and new units.
    if (FRecalculando) return;
    db::TIBDataSet& t = TabelaPrincipal;
    t.FieldByName("PCUSTOR")->SetAsCurrency(CustoReposicao(
        t.FieldByName("PCOMPRA")->AsCurrency(), t.FieldByName("IMPOSTOS")->AsCurrency(),
        t.FieldByName("FRETE")->AsCurrency(), t.FieldByName("OUTROS")->AsCurrency(),
        t.FieldByName("DESCONTO")->AsCurrency()));
}

void TDMProdutos::CalcularCustoGerencial() {
    db::TIBDataSet& t = TabelaPrincipal;
    const double desp = t.FieldByName("DESP_OPERACIONAIS")->AsFloat(), outras = t.FieldByName("OUTRAS_DESPESAS")->AsFloat();
    if (desp + outras >= 100) return;   // refused by the expenses' check
    // Writing PCUSTOG hands over to its own change rule, where prices or margins are settled.
    t.FieldByName("PCUSTOG")->SetAsCurrency(CustoGerencial(t.FieldByName("PCUSTOR")->AsCurrency(), desp, outras));
}

// Runs Acao on each price row. The row arrives already in edit state and is posted afterwards, so
// Acao must neither post nor move the cursor. With the table closed or empty nothing is done.
void TDMProdutos::paraCadaPreco(const std::function<void(TDataSet&)>& Acao) {
    db::TIBDataSet& p = TabelaDetalhe;
    if (!p.Active() || p.IsEmpty()) return;
    // A row the user is still editing is posted first, so that its typed value takes part. The
    // bookmark taken next returns the cursor to that row at the end.
    if (EmEdicaoProduto(p)) p.Post();
    const db::TBookmark marca = p.GetBookmark();
    TSemControles semControles(p);
    for (p.First(); !p.Eof(); p.Next()) {
        p.Edit();
        Acao(p);
        p.Post();
    }
    if (p.BookmarkValid(marca)) p.GotoBookmark(marca);
}

void TDMProdutos::RecalcularMargens() {
    if (FRecalculando) return;
    db::TIBDataSet& t = TabelaPrincipal;
    // Covers only the prices whose margin is not kept. Where the margin is kept, the price was
    // adjusted instead, and a changed price brings its own margins through acertarPrecoVista or
    // acertarValorTabela.
    if (!FConfig->ManterMargemVista) {
        const Currency pv = t.FieldByName("PVISTA")->AsCurrency();
        CalcularMLC(*t.FieldByName("MLC"), pv);
        CalcularMLV(*t.FieldByName("MLV"), pv);
        CalcularMLL(*t.FieldByName("MLL"), pv);
    }
    if (!FConfig->ManterMargemOutros)
        paraCadaPreco([this](TDataSet& p) {
            const Currency v = p.FieldByName("VALOR")->AsCurrency();
            CalcularMLC(*p.FieldByName("MLC"), v);
            CalcularMLV(*p.FieldByName("MLV"), v);
            CalcularMLL(*p.FieldByName("MLL"), v);
        });
}

void TDMProdutos::AtualizarOutrosPrecos(double Percentual) {
    if (!FConfig->AtualizarOutros) return;
    // The other prices move by the same percentage as the cash price: with 10, a price of 20.00
    // becomes 22.00. Assigning VALOR runs acertarValorTabela, which rounds it and renews the
    // margins of that row.
    paraCadaPreco([Percentual](TDataSet& p) {
        TField* v = p.FieldByName("VALOR");
        v->SetAsCurrency(MoedaCalculada(v->AsFloat() * (1.0 + Percentual / 100.0)));
    });
}

void TDMProdutos::acertarPrecoVista(db::TField& Campo) {
    if (FRecalculando) return;
    const Currency arredondado = ArredondarVenda(Campo.AsCurrency(), decimaisVenda());
    // Writing the rounded price fires this same rule again, and that inner call does the rest of
    // the work. The outer call must return, or the other prices would be raised twice. With 0
    // decimals no rounding is imposed.
    if (decimaisVenda() > 0 && arredondado != Campo.AsCurrency()) {
        Campo.SetAsCurrency(arredondado);
        return;
    }
    const Currency atual = Campo.AsCurrency();
    // The change is measured against the last price this rule saw: from 50.00 to 55.00 is 10 %. If
    // that price was zero there is no ratio, and 0 is passed on.
    const double variacao = FPVistaLido.Raw() == 0 ? 0 : (atual.ToDouble() / FPVistaLido.ToDouble() - 1.0) * 100.0;
    AtualizarOutrosPrecos(variacao);
    // The new price becomes the base of the next change. Going back from 55.00 to 50.00 is then
    // measured as -9.09 %, not from the first price.
    FPVistaLido = atual;
    db::TIBDataSet& t = TabelaPrincipal;
    CalcularMLC(*t.FieldByName("MLC"), atual);
    CalcularMLV(*t.FieldByName("MLV"), atual);
    CalcularMLL(*t.FieldByName("MLL"), atual);
    CalcularCargaTributaria();
    recalcularPrecosUnidades();
}

void TDMProdutos::acertarValorTabela(db::TField& Campo) {
    if (FRecalculando) return;
    const Currency arredondado = ArredondarVenda(Campo.AsCurrency(), decimaisVenda());
    // As with the cash price, the rounded value is written back and the nested call completes the
    // work.
    if (decimaisVenda() > 0 && arredondado != Campo.AsCurrency()) {
        Campo.SetAsCurrency(arredondado);
        return;
    }
    // The margins are taken from the data set the field belongs to, so they land in the same row
    // as the price that changed.
    TDataSet& p = Campo.DataSet();
    const Currency v = Campo.AsCurrency();
    CalcularMLC(*p.FieldByName("MLC"), v);
    CalcularMLV(*p.FieldByName("MLV"), v);
    CalcularMLL(*p.FieldByName("MLL"), v);
}

// The unit price is a calculated field, so nothing is written here. A pending edit is posted and
// the rows are positioned again so that the prices are worked out from the present cash price and
// factor. The cursor ends on the first unit, not on the one that was selected.
void TDMProdutos::recalcularPrecosUnidades() {
    if (!dstUnidades.Active() || dstUnidades.IsEmpty()) return;
    dstUnidades.DisableControls();
    if (EmEdicaoProduto(dstUnidades)) dstUnidades.Post();
    dstUnidades.First();
    dstUnidades.EnableControls();
}

void TDMProdutos::fatorAlterado(db::TField& Campo) {
    const double antigo = FFatorLido, novo = Campo.AsFloat();
    // An old factor of 0 means none was known, so the new one is only remembered. A new factor of
    // 0 changes nothing and keeps the old one as the base, so clearing the unit and then choosing
    // another still scales from the last real factor.
    if (novo == antigo || antigo == 0 || novo == 0) {
        if (antigo == 0) FFatorLido = novo;
        return;
    }
    db::TIBDataSet& t = TabelaPrincipal;
    const int dec = decimaisVenda();
    // Prices follow the factor and stock goes against it. From a box of 12 to a single unit, 12.00
    // becomes 12.00 / 12 * 1 = 1.00, while 10 in stock become 10 * 12 / 1 = 120, so the total
    // value stays the same apart from rounding.
    auto escalar = [&](Currency v) { return ArredondarVenda(MoedaCalculada(v.ToDouble() / antigo * novo), dec); };
    {
        // Holds back the price and margin rules, and the requests for authorisation, until costs
        // and prices are all in the new unit. The block ends before the unit prices are worked out
        // again.
        rtl::TFlagGuard recalculando(FRecalculando);
        TSemControles semControles(t);
        TField& estoque = *t.FieldByName("ESTOQUEC");
        estoque.SetAsCurrency(MoedaCalculada(estoque.AsFloat() * antigo / novo));
        for (const char* n : {"PCOMPRA", "IMPOSTOS", "FRETE", "DESCONTO", "OUTROS"})
            t.FieldByName(n)->SetAsCurrency(escalar(t.FieldByName(n)->AsCurrency()));
        // The replacement cost is put together again from the rounded parts instead of being
        // scaled, so it still agrees with them. CalcularCustoGerencial does not test
        // FRecalculando, so PCUSTOG follows this write, while PCUSTOG's own rule stays quiet.
        t.FieldByName("PCUSTOR")->SetAsCurrency(CustoReposicao(
            t.FieldByName("PCOMPRA")->AsCurrency(), t.FieldByName("IMPOSTOS")->AsCurrency(),
            t.FieldByName("FRETE")->AsCurrency(), t.FieldByName("OUTROS")->AsCurrency(),
            t.FieldByName("DESCONTO")->AsCurrency()));
        t.FieldByName("PVISTA")->SetAsCurrency(escalar(t.FieldByName("PVISTA")->AsCurrency()));
        if (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()) {
            TSemControles semControlesPrecos(TabelaDetalhe);
            if (EmEdicaoProduto(TabelaDetalhe)) TabelaDetalhe.Post();
            // VALOR's own rule returns at once under FRecalculando, so the row receives the scaled
            // and rounded price and keeps its margins.
            for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                TabelaDetalhe.Edit();
                TabelaDetalhe.FieldByName("VALOR")->SetAsCurrency(
                    escalar(TabelaDetalhe.FieldByName("VALOR")->AsCurrency()));
                TabelaDetalhe.Post();
            }
            TabelaDetalhe.First();
        }
    }
    recalcularPrecosUnidades();
    FFatorLido = novo;
}

void TDMProdutos::RecalcularCustoAquisicao() {
    db::TIBDataSet& a = dstCustoReposicao;
    // Nothing is added up while the row is being seeded or when there is no breakdown. A row just
    // being inserted may belong to an otherwise empty table, which is why its edit state is tested
    // along with IsEmpty.
    if (FIniciandoAquisicao || !a.Active() || (a.IsEmpty() && !EmEdicaoProduto(a))) return;
    auto v = [&](const char* n) { return a.FieldByName(n)->AsCurrency(); };
    {
        // The writes below fire the change rules of the cost totals, which discard a breakdown
        // that no longer matches. The flag tells them that the breakdown is the source; without
        // it, the row being added up would be deleted.
        rtl::TFlagGuard gravando(FGravandoAquisicao);
        db::TIBDataSet& t = TabelaPrincipal;
        // Taxes that raise the cost, less the exempted ICMS: ST 5, DIFAL 2, IPI 3 and exemption 1
        // give 9. If the configuration deducts credits, credits of 4 bring it to 5. The result can
        // fall below zero.
        Currency impostos = v("ICMS_ST") + v("ICMS_DIFAL") + v("IPI") - v("ICMS_DESON");
        if (FConfig->DescontarCreditos)
            impostos = impostos - v("ICMS_CRED") - v("IPI_CRED") - v("PIS_CRED") - v("COFINS_CRED");
        t.FieldByName("IMPOSTOS")->SetAsCurrency(impostos);
        t.FieldByName("DESCONTO")->SetAsCurrency(v("DESCONTO"));
        t.FieldByName("FRETE")->SetAsCurrency(v("FRETE"));
        // The product has no columns of its own for insurance and expenses, so both are added to
        // its other costs.
        t.FieldByName("OUTROS")->SetAsCurrency(v("SEGURO") + v("DESPESAS") + v("OUTROS"));
    }
    // Totals and breakdown agree again from here on; DescartarDetalheCustoAquisicao sets the mark
    // when the breakdown is dropped.
    FResumoAlterado = false;
}

void TDMProdutos::IniciarDetalheCustoAquisicao(bool Avisar) {
    db::TIBDataSet& a = dstCustoReposicao;
    db::TIBDataSet& t = TabelaPrincipal;
    // While the columns are being filled, their change rules would add up a half-filled row and
    // overwrite the very totals that are still to be copied from the product.
    FIniciandoAquisicao = true;
    for (const char* n : {"ICMS_ST", "ICMS_DIFAL", "ICMS_DESON", "IPI", "SEGURO", "ICMS_CRED", "IPI_CRED", "PIS_CRED",
                          "COFINS_CRED"})
        a.FieldByName(n)->SetAsCurrency(Currency());
    a.FieldByName("DESCONTO")->SetAsCurrency(t.FieldByName("DESCONTO")->AsCurrency());
    a.FieldByName("FRETE")->SetAsCurrency(t.FieldByName("FRETE")->AsCurrency());
    // One tax total cannot be divided among the kinds of tax, so it goes to expenses. The sum at
    // the end then moves it in the product row as well: taxes 7 and other costs 3 become 0 and 10,
    // and the two together stay the same.
    a.FieldByName("DESPESAS")->SetAsCurrency(t.FieldByName("IMPOSTOS")->AsCurrency());
    a.FieldByName("OUTROS")->SetAsCurrency(t.FieldByName("OUTROS")->AsCurrency());
    if (Avisar && t.FieldByName("IMPOSTOS")->AsCurrency().Raw() != 0)
        ui::MessageDlg("Total de impostos não pôde ser detalhado e foi importado para o campo \"Despesas\"",
                       ui::mtInformation, ui::mbOK);
    FIniciandoAquisicao = false;
    // Called only after the flag is down, since it would return at once before that.
    RecalcularCustoAquisicao();
}

void TDMProdutos::DescartarDetalheCustoAquisicao() {
    // The change of totals came from the breakdown itself, so there is nothing to discard.
    if (FGravandoAquisicao) return;
    db::TIBDataSet& a = dstCustoReposicao;
    if (!a.Active()) return;
    // A row not yet stored is only cancelled. A stored one first loses its pending edit and is
    // then deleted. Both paths note in FResumoAlterado that the totals now stand without the
    // breakdown behind them.
    if (a.State() == db::TDataSetState::dsInsert) {
        a.Cancel();
        FResumoAlterado = true;
    } else if (!a.IsEmpty()) {
        if (EmEdicaoProduto(a)) a.Cancel();
        a.Delete();
        FResumoAlterado = true;
    }
}

void TDMProdutos::RecalcularCustoVariavel() {
    db::TIBDataSet& v = dstCustoVariavel;
    if (FIniciandoVariavel || !v.Active() || (v.IsEmpty() && !EmEdicaoProduto(v))) return;
    double soma = 0;
    // Adds all the columns after the key, so a column added to the query joins the sum without
    // further code, provided it is a percentage too.
    for (int i = 1; i < v.FieldCount(); ++i) soma += v.Fields()[i]->AsFloat();
    rtl::TFlagGuard gravando(FGravandoVariavel);
    // Rounding to four decimals removes the tiny residue of adding binary fractions: 3.33333 is
    // stored as 3.3333. FGravandoVariavel, set just before, keeps the change rule from deleting
    // the breakdown being summed.
    TabelaPrincipal.FieldByName("CUSTO_VARIAVEL")->SetAsFloat(std::round(soma * 10000.0) / 10000.0);
}

// The cost on a given day. Today takes the product's current cost; another day takes the last
// history entry up to the end of that day, the higher ID deciding between equal times. With no
// entry that old, the current cost is used. An unknown product gives zero. USAR_CUSTO_ATUAL is
// bound to 0 here, so the date alone decides.
Currency TDMProdutos::CustoReposicaoEm(rtl::TDateTime Data) {
    rtl::Variant v = consultarValor(
        FBancoDados,
        "select case when cast(:DATA as date) = current_date or :USAR_CUSTO_ATUAL = 1 then P.PCUSTOR else\n"
        "  coalesce((select first 1 H.PCUSTOR from HISTORICO_CUSTO H where H.PRODUTO = P.CODIGO and\n"
        "    cast(H.DATA_HORA as date) <= :DATA order by H.DATA_HORA desc, H.ID desc), P.PCUSTOR) end\n"
        "from PRODUTOS P where P.CODIGO = :PRODUTO",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA")->SetAsDateTime(std::floor(Data));
            q.ParamByName("USAR_CUSTO_ATUAL")->SetAsInteger(0);
            q.ParamByName("PRODUTO")->SetAsString(codigo());
        });
    return v.IsNull() ? Currency() : v.AsCurrency();
}

Currency TDMProdutos::CustoMedio(rtl::TDateTime Data) {
    const auto inicio = std::chrono::steady_clock::now();
    if (OnInicioCustoMedio) OnInicioCustoMedio(*this);
    Currency resultado;
    // A failure is held back instead of leaving at once, so that the time spent is judged for a
    // query that failed as well, for example after a long wait.
    std::exception_ptr erro;
    try {
        rtl::Variant v = consultarValor(FBancoDados, "select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA)",
                                        [&](db::TIBSQL& q) {
                                            q.ParamByName("PRODUTO")->SetAsString(codigo());
                                            q.ParamByName("DATA")->SetAsDateTime(std::floor(Data));
                                        });
        resultado = v.IsNull() ? Currency() : v.AsCurrency();
    } catch (...) {
        erro = std::current_exception();
    }
    const auto decorrido =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    // A calculation slower than the limit switches the automatic average cost off, in memory and
    // in the stored configuration, so the next products do not suffer the same delay. The result
    // already obtained is still returned. A limit of 0 disables the check.
    if (FConfig->TempoMaximoCustoMedio > 0 && decorrido > FConfig->TempoMaximoCustoMedio) {
        FConfig->CustoMedioAutomatico = false;
        GravarConfiguracao("produtos.custo_medio_automatico", TipoConfigBooleano, rtl::Variant(0), FBancoDados);
    }
    if (erro) std::rethrow_exception(erro);
    if (OnFimCustoMedio) OnFimCustoMedio(*this);
    return resultado;
}

void TDMProdutos::ConfigurarFormatosCusto() {
    const bool ver = Usuario.Master || Usuario.VerPCusto;
    auto formato = [ver](TField* f, const char* fmt) {
        if (!f) return;
        // Users without the right to see costs get asterisks, in both sections of the format so
        // that negative values are covered too. EditFormat takes the same mask, otherwise the
        // figure would appear as soon as the field is being edited.
        f->DisplayFormat = ver ? fmt : "*****;*****";
        f->EditFormat = f->DisplayFormat;
    };
    db::TIBDataSet& t = TabelaPrincipal;
    for (const char* n : {"PCOMPRA", "IMPOSTOS", "FRETE", "OUTROS", "DESCONTO", "PCUSTOR", "PCUSTOG"})
        formato(t.FieldByName(n), ",0.00##");
    for (const char* n : {"PIMPOSTOS", "PFRETE", "POUTROS", "PDESCONTO"}) formato(t.FieldByName(n), "##0.#%");
    for (const char* n : {"MLC", "MLV", "MLL", "CUSTO_VARIAVEL"}) formato(t.FieldByName(n), "##0.0%");
    for (const char* n : {"MLC", "MLV", "MLL"}) formato(TabelaDetalhe.FieldByName(n), "##0.0%");
    formato(qryHistoricoVenda.FieldByName("PCUSTOG"), ",0.00##");
    for (const char* n : {"MLC", "MLV", "MLL", "CUSTO_VARIAVEL"}) formato(qryHistoricoVenda.FieldByName(n), "##0.0%");
    for (const char* n : {"DESP_OPERACIONAIS", "OUTRAS_DESPESAS"}) formato(t.FieldByName(n), "#0.####%");
    // Promotional prices show three or four decimals when sales are configured so, and two in
    // every other case. They are not masked, as they are sale prices.
    const char* promocional = decimaisVenda() == 3 ? ",0.000" : decimaisVenda() == 4 ? ",0.0000" : ",0.00";
    for (const char* n : {"VALOR_PROMG", "VALOR_PROMV", "VALOR_PROMP"})
        dstPromocao.FieldByName(n)->DisplayFormat = promocional;
}

// ---- Promotions ---------------------------------------------------------------

bool TDMProdutos::LiberarAlteracaoPromocao() {
    // Unlike VerificarPermissaoAlteracao, a refusal here shows a message and returns false, so the
    // caller decides how to stop. A grant by another user is recorded through SetPromocaoLiberada.
    if (PodeAlterarPromocao()) return true;
    const std::string descricao = rtl::Format("Alteração de promoção de produto: %s - %s",
                                              {codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()});
    if (!autorizar(descricao, [](const TUsuario& a) { return a.Master || a.AlterarPromocao; })) {
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return false;
    }
    SetPromocaoLiberada(true);
    return true;
}

void TDMProdutos::NovaPromocao() {
    // The authorisation is tested last, so nobody is asked for it when the product is not being
    // edited and nothing could be done anyway.
    if (!EmEdicaoProduto(TabelaPrincipal) || TabelaPrincipal.IsEmpty() || !LiberarAlteracaoPromocao()) return;
    // A promotion still being edited is stored first, so that opening a new one does not depend on
    // how the table treats the pending row.
    if (EmEdicaoProduto(dstPromocao)) dstPromocao.Post();
    dstPromocao.Append();
}

void TDMProdutos::AlterarPromocao() {
    if (!EmEdicaoProduto(TabelaPrincipal) || dstPromocao.IsEmpty() || !LiberarAlteracaoPromocao()) return;
    dstPromocao.Edit();
}

void TDMProdutos::ExcluirPromocao() {
    if (!EmEdicaoProduto(TabelaPrincipal) || dstPromocao.IsEmpty() || !LiberarAlteracaoPromocao()) return;
    dstPromocao.Delete();
}

double TDMProdutos::PercentualPromocao(int TipoPreco, rtl::TDateTime Data, rtl::TDateTime Hora) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return 0;
    // The day is taken from Data and the time from Hora, whatever else the two carry: 45000.0 and
    // 0.5 give 45000.5, noon of that day.
    return PercentualPromocaoProduto(codigo(), TipoPreco, std::floor(Data) + (Hora - std::floor(Hora)), FBancoDados);
}

double PercentualPromocaoProduto(const std::string& Codigo, int TipoPreco, rtl::TDateTime Momento,
                                 db::TIBDatabase* BancoDados) {
    // The discount valid at one moment. A null start or end leaves that side open, and both limits
    // are inclusive. Of several valid promotions only the first row counts, the one with the
    // highest NIVEL, even if its percentage is 0. Without any, the result is 0.
    double r = 0;
    bool lido = false;
    ConsultarLinhas(
        "select TIPO, PROMG, PROMV, PROMP from PRODUTOS_PROMOCAO where CODIGO = :CODIGO and\n"
        "  (DATAHORA_INICIO is null or DATAHORA_INICIO <= :MOMENTO) and (DATAHORA_FIM is null or DATAHORA_FIM >= "
        ":MOMENTO)\norder by NIVEL desc",
        [&](db::TIBSQL& q) {
            q.ParamByName("CODIGO")->SetAsString(Codigo);
            q.ParamByName("MOMENTO")->SetAsDateTime(Momento);
        },
        [&](db::TIBSQL& q) {
            if (lido) return;
            lido = true;
            const std::string tipo = rtl::Trim(q.FieldByName("TIPO")->AsString());
            // Type 0 has one percentage for all prices. Type 1 has two: PROMV for price type 0 and
            // PROMP for the others. A promotion of another type gives no discount.
            if (tipo == "0")
                r = q.FieldByName("PROMG")->AsFloat();
            else if (tipo == "1")
                r = q.FieldByName(TipoPreco == 0 ? "PROMV" : "PROMP")->AsFloat();
        },
        BancoDados);
    return r;
}

Currency TDMProdutos::PrecoPromocional(double Percentual) {
    return MoedaCalculada(TabelaPrincipal.FieldByName("PVISTA")->AsFloat() * (1.0 - Percentual / 100.0));
}

// Without a cash price there is no percentage to derive: nothing changes.
void TDMProdutos::PercentualPorValorPromocional(db::TField& Campo, Currency Valor) {
    const double pv = TabelaPrincipal.FieldByName("PVISTA")->AsFloat();
    if (pv == 0) return;
    // The percentage is not rounded, so that the value can be recovered from it: 17.99 on a price
    // of 20.00 gives 10.05 %, which leads back to 17.99 and ends the exchange between the two
    // fields.
    const double p = 100.0 - Valor.ToDouble() / pv * 100.0;
    if (Campo.AsFloat() != p) Campo.SetAsFloat(p);
}

void TDMProdutos::AbrirHistoricoCusto() {
    qryHistoricoCusto.Close();
    qryHistoricoCusto.ParamByName("PRODUTO")->SetAsString(codigo());
    qryHistoricoCusto.Open();
}

void TDMProdutos::MostrarMovimentoEstoque() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    // The menu's permission for the screen is required first. Beyond it the user needs the right
    // to see costs, his own or that of an authoriser who has it.
    ExigirTelaDoMenu("Movimentodeestoque1");
    if (!Usuario.Master && !Usuario.VerPCusto &&
        !autorizar(rtl::Format("Emissão do relatório de movimento do estoque do produto %s - %s",
                               {codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()}),
                   [](const TUsuario& a) { return a.Master || a.VerPCusto; })) {
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return;
    }
    // The movement selection with the product fixed, shown modally.
    auto* f = ui::New<TFormMovimentoEstoqueSelecao>(nullptr, codigo());
    // The window belongs to this method, so it is freed on both ways out, after closing normally
    // and when an exception passes through.
    try {
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

void TDMProdutos::CalcularMediaVendas(int Dias) {
    if (Dias <= 0) throw rtl::Exception("Quantidade de dias inválida");
    QyMedia.Close();
    QyMedia.ParamByName("DIAS_MEDIA")->SetAsInteger(Dias);
    QyMedia.ParamByName("PRODUTO")->SetAsString(codigo());
    QyMedia.Open();
    // The period is remembered only after the query has opened, so a failing query does not change
    // the stored number of days.
    GravarConfiguracao("produtos.dias_media_vendas", TipoConfigInteiro, rtl::Variant(Dias), FBancoDados);
}

void TDMProdutos::AbrirHistoricoVenda(int Preco) {
    qryHistoricoVenda.Close();
    qryHistoricoVenda.ParamByName("PRODUTO")->SetAsString(codigo());
    qryHistoricoVenda.ParamByName("PRECO")->SetAsInteger(Preco);
    qryHistoricoVenda.Open();
}

void TDMProdutos::MostrarHistoricoPrecos() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    // Both histories are opened before the window exists, so it finds its data ready. The sale
    // history starts with price 0.
    AbrirHistoricoCusto();
    AbrirHistoricoVenda(0);
    auto* f = ui::New<TFormHistoricoPrecos>(nullptr);
    try {
        f->SetDMProdutos(this);
        f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
}

void TDMProdutos::MostrarFornecedores() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    qryListaFornecedores.Close();
    qryListaFornecedores.ParamByName("PRODUTO")->SetAsString(codigo());
    qryListaFornecedores.Open();
    MostrarModalELiberar(new TFormListaFornecedoresProduto(nullptr, *this));
}

namespace {
std::function<void(TDMProdutos&)>& janelaHistoricoEntradas() {
    // The function-local static is created on first use. A window may therefore register itself
    // while the program is still starting, whatever the order in which the modules are
    // initialised.
    static std::function<void(TDMProdutos&)> f;
    return f;
}
}  // namespace

void RegistrarJanelaHistoricoEntradas(std::function<void(TDMProdutos&)> Mostrar) {
    // The window is called through this function, so the module need not know its class. A second
    // registration replaces the first, and an empty function counts as none in
    // MostrarHistoricoEntradas.
    janelaHistoricoEntradas() = std::move(Mostrar);
}

void TDMProdutos::FiltrarHistoricoEntradas(int TemTipo, const std::string& Tipo) {
    db::TIBDataSet& q = qryHistoricoEntradas;
    rtl::Variant pedido, item;
    // The selected entry is remembered by order number and item, since the row itself is lost when
    // the query closes. If it also passes the new filter it is selected again; if not, the cursor
    // goes to the first row.
    if (q.Active() && !q.IsEmpty()) {
        pedido = q.FieldByName("NUMPEDIDO")->AsVariant();
        item = q.FieldByName("ITEM")->AsVariant();
    }
    TSemControles semControles(q);
    q.Close();
    q.ParamByName("PRODUTO")->SetAsString(codigo());
    q.ParamByName("TEMTIPO")->SetAsInteger(TemTipo);
    q.ParamByName("TIPO")->SetAsString(Tipo);
    q.Open();
    if (!pedido.IsNull())
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("NUMPEDIDO")->AsVariant() == pedido && q.FieldByName("ITEM")->AsVariant() == item) return;
    q.First();
}

void TDMProdutos::MostrarHistoricoEntradas() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    // The menu's permission comes before the test for a registered window, so a user without the
    // right is told so whether or not the window is there.
    if (!ClasseFormDoMenu("EntradasCompras1")) throw rtl::Exception(MsgSemPermissao);
    if (!janelaHistoricoEntradas()) throw rtl::Exception("Esta tela não está disponível nesta versão.");
    FiltrarHistoricoEntradas(-1, "");
    janelaHistoricoEntradas()(*this);
}

void TDMProdutos::MostrarDetalhamentoCustos(const std::string& Campo) {
    if (!Usuario.Master && !Usuario.VerPCusto) throw rtl::Exception(MsgSemPermissao);
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    auto* f = new TFormDetalhementoCustosProduto(nullptr, *this);
    // The flag is up while the window is shown modally. A purchase price typed in it therefore
    // keeps the breakdown that the same window is showing.
    rtl::TFlagGuard janela(FJanelaCusto);
    f->FocarCampo(Campo);
    MostrarModalELiberar(f);
}

// ---- Photo ----------------------------------------------------------------------

void TDMProdutos::CarregarFotoBytes(std::string Jpeg) {
    if (!EmEdicaoProduto(TabelaPrincipal)) return;
    if (!dstFotoProduto.Active()) AbrirFoto();
    // A field can be written only in an edited or new row. The first photo appends its row, and a
    // later one replaces the picture in the row that exists.
    if (!EmEdicaoProduto(dstFotoProduto)) {
        if (dstFotoProduto.IsEmpty())
            dstFotoProduto.Append();
        else
            dstFotoProduto.Edit();
    }
    if (FConfig->ReduzirFoto) {
        int largura = 0, altura = 0;
        if (!ui::DimensoesJPEG(Jpeg, largura, altura)) throw rtl::Exception("Imagem JPEG inválida");
        const int maior = std::max(largura, altura);
        // The longer side is brought down to TamanhoFoto and the other follows in proportion: at
        // 800, a picture of 1600 x 1200 has a ratio of 0.5 and becomes 800 x 600. A ratio above 1
        // would enlarge a small picture, so such a picture is stored unchanged.
        const double razao = maior > 0 ? static_cast<double>(FConfig->TamanhoFoto) / maior : 1;
        if (razao <= 1) {
            ui::TBitmap imagem = ui::LerJPEG(Jpeg);
            Jpeg = ui::GravarJPEG(ui::Esticar(imagem, static_cast<int>(std::lround(largura * razao)),
                                              static_cast<int>(std::lround(altura * razao))),
                                  90);
        }
    }
    dstFotoProduto.FieldByName("IMAGEM")->SetAsString(Jpeg);
    // This post runs the BeforePost rule, which copies the picture into its image row.
    dstFotoProduto.Post();
}

void TDMProdutos::CarregarFoto(const std::string& Arquivo) {
    if (!EmEdicaoProduto(TabelaPrincipal)) return;
    CarregarFotoBytes(rtl::ReadFileBytes(Arquivo));
}

void TDMProdutos::LimparFoto() {
    if (!dstFotoProduto.Active() || dstFotoProduto.IsEmpty()) return;
    dstFotoProduto.Edit();
    // The photo row stays and only its picture is emptied. The post then carries the empty picture
    // into the image row through the same BeforePost rule.
    dstFotoProduto.FieldByName("IMAGEM")->Clear();
    dstFotoProduto.Post();
}

// ---- The last product saved on this station ---------------------------------------

namespace {

// One entry ties a key of the settings file to a product column. Saving and copying walk the same
// table, so they cannot drift apart. The order counts: assigning the unit brings that unit's
// factor, and the remembered factor has to come afterwards to replace it.
struct TChaveUltimo {
    const char* Chave;
    const char* Campo;   // of the product row; "" for the company-state rule
    bool Ambos;          // the machine-wide file supplies what the user's lacks
    bool Apara;          // written trimmed
};
// In the order the values are assigned.
const TChaveUltimo ChavesUltimoProduto[] = {
    {"Tipo", "TIPO", true, false},           {"Descricao", "DESCRICAO", true, false},
    {"Secao", "SECAO", true, false},         {"Unidade", "UNIDADE", true, false},
    {"Embalagem", "EMBALAGEM", true, false}, {"FatorUnidade", "FATOR_UNIDADE", true, false},
    {"Fornecedor", "FORNECEDOR_CUSTO", true, false}, {"EstoqueMinimo", "ESTOQUEMIN", true, false},
    {"EstoqueMaximo", "ESTOQUEMAX", true, false}, {"Tributacao", "", true, false},
    {"IPI", "IPI", true, false},             {"CEFEM", "CEFEM", true, false},
    {"Aplicacao", "APLICACAO", true, false}, {"Locacao", "LOCACAO", true, false},
    {"Validade", "VALIDADE", false, false},  {"ComissaoVista", "COMISSAO", true, false},
    {"ComissaoPrazo", "COMISSAOP", true, false}, {"Marca", "MARCA", true, false},
    {"Fracionado", "FRACIONADO", true, false}, {"CargaTributaria", "CARGA_TRIBUTARIA", false, false},
    {"NCM", "NCM", false, true},             {"CEST", "CEST", false, true},
};

}  // namespace

void TDMProdutos::GravarUltimoProduto() {
    rtl::TIniFile ini(ArquivoIniUsuario());
    for (const TChaveUltimo& k : ChavesUltimoProduto) {
        // An empty column name stands for the taxation rule, which lives in the company-state
        // table. If that table is closed there is no field, and the value stored earlier stays in
        // the file.
        TField* f = *k.Campo ? TabelaPrincipal.FieldByName(k.Campo)
                             : (dstTributacaoEstado.Active() ? dstTributacaoEstado.FieldByName("TRIB_SAIDA") : nullptr);
        if (!f) continue;
        const std::string valor = k.Apara ? rtl::Trim(f->AsString()) : f->AsString();
        ini.WriteString("UltimoProduto", k.Chave, valor);
    }
    ini.UpdateFile();
}

void TDMProdutos::AtribuirValorPadrao(db::TField& Campo, const std::string& Valor) {
    // Empty text, or a value that reads as 0 for an integer field, is no default and leaves the
    // field alone. Text that is not a number also reads as 0 here. A zero for a field that is not
    // an integer is assigned.
    if (Valor.empty() || ((Campo.DataType() == db::TFieldType::ftInteger) && rtl::StrToIntDef(Valor, 0) == 0)) return;
    Campo.SetAsString(Valor);
}

void TDMProdutos::CopiarUltimoProduto() {
    // A code typed by hand, or the option switched off, means the new product starts without these
    // defaults.
    if (FCodigoManual || !FConfig->CopiarUltimo) return;
    rtl::TIniFile comum(ArquivoIniComum()), usuario(ArquivoIniUsuario());
    for (const TChaveUltimo& k : ChavesUltimoProduto) {
        // The user's file comes first and the common file only fills in a key the user's lacks,
        // and only for entries marked so. For the others the fallback is empty.
        const std::string padrao = k.Ambos ? comum.ReadString("UltimoProduto", k.Chave, "") : std::string();
        const std::string valor = usuario.ReadString("UltimoProduto", k.Chave, padrao);
        TField* f = nullptr;
        if (*k.Campo) {
            f = TabelaPrincipal.FieldByName(k.Campo);
        } else if (!valor.empty() && rtl::StrToIntDef(valor, 0) != 0) {
            // The taxation table is prepared only when there is a rule to put in it, so a product
            // without a remembered rule does not get a row for nothing.
            PrepararTributacaoEstado();
            f = dstTributacaoEstado.FieldByName("TRIB_SAIDA");
        }
        if (!f) continue;
        try {
            // The assignment runs the field's validation, which fails if, say, the remembered
            // section no longer exists. Each field has its own try, so the user gets a warning and
            // the remaining defaults are still applied.
            AtribuirValorPadrao(*f, valor);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtWarning, ui::mbOK);
        }
    }
}

// ---- GTIN ----------------------------------------------------------------------

bool TDMProdutos::ValidarGTINProduto(std::string& Mensagem) {
    // A result of true means the code was refused, with the reason in Mensagem; ConsultarGTIN
    // relies on the same sense.
    return ValidarGTIN(rtl::Trim(TabelaPrincipal.FieldByName("CODIGO_BARRAS")->AsString()), Mensagem);
}

bool TDMProdutos::ValidarGTINUnidade(std::string& Mensagem) {
    Mensagem.clear();
    // Without a unit row there is nothing to refuse, so the answer is false and the message empty.
    if (!dstUnidades.Active() || dstUnidades.IsEmpty()) return false;
    return ValidarGTIN(rtl::Trim(dstUnidades.FieldByName("CODIGO_BARRAS")->AsString()), Mensagem);
}

net::TClienteGTIN& TDMProdutos::ClienteGTIN() {
    // The client is created at the first query and kept. Its settings are read at that time only,
    // so a changed setting takes effect in it after ConfigurarGTIN is called again.
    if (!FGTIN) {
        FGTIN = std::make_unique<net::TClienteGTIN>();
        ConfigurarGTIN();
    }
    // The authorities the station trusts besides the system's, as its file
    // holds them at this query: the client is kept, and one taken off the
    // file is no longer trusted by it, one added is.
    FGTIN->DefinirAutoridades(AutoridadesEstacao());
    return *FGTIN;
}

void TDMProdutos::ConfigurarGTIN() {
    if (!FGTIN) FGTIN = std::make_unique<net::TClienteGTIN>();
    net::TClienteGTIN& c = *FGTIN;
    db::TIBDatabase* bd = FBancoDados;
    c.TimeoutMs = LerConfiguracaoInt("gtin.timeout", 5000, true, bd);
    // The client's present address is passed as the default, so the result goes to a local first
    // instead of being written over the string still in use as the default.
    std::string url;
    LerConfiguracao("gtin.url", c.Url, true, url, bd);
    c.Url = url;
    TConfig& cfg = *FConfig;
    cfg.SalvarArquivosGTIN = LerConfiguracaoBool("gtin.arquivos.salvar", true, true, bd);
    cfg.SalvarEnvelopesGTIN = LerConfiguracaoBool("gtin.webservices.salvar", true, true, bd);
    cfg.PastaMensalGTIN = LerConfiguracaoBool("gtin.arquivos.pastamensal", true, true, bd);
    LerConfiguracao("gtin.arquivos.pathgtin", "{dados}\\ArquivosGTIN\\GTIN", true, cfg.PastaArquivosGTIN, bd);
    LerConfiguracao("gtin.arquivos.pathws", "{dados}\\ArquivosGTIN\\WS\\{anomes}", true, cfg.PastaEnvelopesGTIN, bd);
    LerConfiguracao("gtin.path_schemas", "{app}\\Schemas\\GTIN", true, cfg.PastaSchemasGTIN, bd);
    // The certificate as the fiscal documents take it; the password stays
    // in memory.
    std::unique_ptr<TParametros> temporario;
    TParametros* par = bd ? ParametrosDoModulo(*this, temporario) : nullptr;
    if (!par) return;
    std::string certificado;
    // With the OpenSSL library the certificate itself is read from the BINARIO table; with the
    // others, the company's certificate data comes from the parameters. If none is found, the
    // client keeps whatever it had.
    if (par->GetBibliotecaDFe() == biOpenSSL) {
        ConsultarLinhas(
            "select ARQUIVO from BINARIO where DESCRICAO = 'CERT_A1'", nullptr,
            [&](db::TIBSQL& q) { certificado = q.Fields(0)->AsString(); }, bd);
    } else {
        certificado = DadosCertificadoEmpresa(*par);
    }
    if (!certificado.empty()) c.SetCertificado(certificado, par->GetSenhaCertificado());
    // The authorities the station trusts besides the system's.
    c.DefinirAutoridades(AutoridadesEstacao());
}

std::string TDMProdutos::PastaArquivosGTIN() const {
    // An empty result means that nothing is to be saved, and gravarArquivoGTIN understands it so.
    // A switched-off option and a blank folder lead to the same answer.
    if (!FConfig->SalvarArquivosGTIN || rtl::Trim(FConfig->PastaArquivosGTIN).empty()) return {};
    std::string pasta = rtl::ToNativePath(ExpandirCaminho(rtl::Trim(FConfig->PastaArquivosGTIN)));
    // station's clock: a folder's name
    if (FConfig->PastaMensalGTIN) pasta = rtl::PathCombine(pasta, rtl::FormatDateTime("yyyymm", rtl::Date()));
    return pasta;
}

std::string TDMProdutos::PastaEnvelopesGTIN() const {
    // No monthly folder is added here, unlike for the plain files: the setting's default path
    // already carries a month mark of its own.
    if (!FConfig->SalvarEnvelopesGTIN || rtl::Trim(FConfig->PastaEnvelopesGTIN).empty()) return {};
    return rtl::ToNativePath(ExpandirCaminho(rtl::Trim(FConfig->PastaEnvelopesGTIN)));
}

// A file that cannot be written is logged; the query goes on.
void TDMProdutos::gravarArquivoGTIN(const std::string& Pasta, const std::string& Nome,
                                    const std::string& Conteudo) {
    if (Pasta.empty()) return;
    try {
        rtl::ForceDirectories(Pasta);
        rtl::WriteFileBytes(rtl::PathCombine(Pasta, Nome), Conteudo);
    } catch (const std::exception& e) {
        quarv::GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string("E"), std::string("TDMProdutos"),
                                                  std::string("GravarArquivoGTIN"), std::string(e.what())}));
    }
}

// Turns the status of the answer into the value stored in TIPO_CODBARRA. 9490 and 9495 to 9498
// take the type the service gave, 9491 gives -2 and 9494 gives -1. 9492 takes the length of the
// code, 13 for a 13-digit one. Any other status returns false and leaves Tipo alone, so the field
// keeps its value.
bool TDMProdutos::TipoCodBarraPorStatus(int Status, int TipoGTIN, const std::string& Codigo, int& Tipo) {
    if (Status == 9490 || (Status >= 9495 && Status <= 9498))
        Tipo = TipoGTIN;
    else if (Status == 9491)
        Tipo = -2;
    else if (Status == 9494)
        Tipo = -1;
    else if (Status == 9492)
        Tipo = static_cast<int>(rtl::Trim(Codigo).size());
    else
        return false;
    return true;
}

bool TDMProdutos::ConsultarGTIN(const std::string& Codigo, bool Exibir, db::TField& CampoTipo, bool Gravar) {
    // The type is stored only if the caller asked for it and the product is being edited.
    // CampoTipo may belong to the product or to a unit, so its own table is put into edit state
    // when needed.
    auto gravarTipo = [&](int tipo) {
        if (!Gravar || !EmEdicaoProduto(TabelaPrincipal)) return;
        TDataSet& d = CampoTipo.DataSet();
        if (!db::InEditModes(d.State())) d.Edit();
        CampoTipo.SetAsInteger(tipo);
    };
    std::string mensagem;
    // An invalid code is settled without asking the service. It receives the same -2 as a code the
    // service answers with 9491, and it is stored before the exception for the user is raised.
    if (ValidarGTIN(rtl::Trim(Codigo), mensagem)) {
        gravarTipo(-2);
        if (Exibir) throw rtl::Exception(mensagem);
        return false;
    }
    net::TRespostaGTIN r;
    const std::string gtin = rtl::Trim(Codigo);
    try {
        net::TClienteGTIN& cliente = ClienteGTIN();
        // The files are named by the code and the moment of the query.
        // station's clock: a file's name
        const std::string prefixo = gtin + "-" + rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
        const std::string arquivos = PastaArquivosGTIN(), envelopes = PastaEnvelopesGTIN();
        // The request is saved before it is sent, so that it is on disk even when the query fails.
        // The answers can only follow afterwards.
        gravarArquivoGTIN(arquivos, prefixo + "-cons-gtin.xml", net::TClienteGTIN::MontarConsulta(gtin));
        gravarArquivoGTIN(envelopes, prefixo + "-cons-gtin-soap.xml", net::TClienteGTIN::MontarEnvelope(gtin));
        r = cliente.Consultar(gtin);
        gravarArquivoGTIN(envelopes, prefixo + "-ret-cons-gtin-soap.xml", r.EnvelopeResposta);
        gravarArquivoGTIN(arquivos, prefixo + "-ret-cons-gtin.xml", r.Resposta);
    } catch (const std::exception& e) {
        // A service that could not be reached (a station off the network
        // types its barcodes all the same) is a warning.
        quarv::GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string(net::FalhaDeConexao(e) ? "A" : "E"),
                                                        std::string("TDMProdutos"), std::string("ConsultarGTIN"),
                                                        std::string(e.what())}));
        if (Exibir) throw;
        return false;
    }
    int tipo = 0;
    if (TipoCodBarraPorStatus(r.Status, r.TipoGTIN, Codigo, tipo)) gravarTipo(tipo);
    if (Exibir)
        ui::MessageDlg(rtl::Format("Retorno: %s\r\nStatus: %d\r\nMotivo: %s\r\nTipo GTIN: %d\r\nProduto: %s\r\n"
                                   "NCM: %s\r\nCEST: %s",
                                   {r.DataHora, r.Status, r.Motivo, r.TipoGTIN, r.Produto, r.NCM, r.CEST}),
                       ui::mtInformation, ui::mbOK);
    // True for status 9490 alone. Statuses 9495 to 9498 also store the type they bring, yet the
    // result is false for them.
    return r.Status == 9490;
}

bool TDMProdutos::ConsultarGTINProduto(bool Exibir, bool Gravar) {
    return ConsultarGTIN(TabelaPrincipal.FieldByName("CODIGO_BARRAS")->AsString(), Exibir,
                         *TabelaPrincipal.FieldByName("TIPO_CODBARRA"), Gravar);
}

bool TDMProdutos::ConsultarGTINUnidade(bool Exibir, bool Gravar) {
    // Without a unit row there is neither a code to ask about nor a field to store the type in.
    if (!dstUnidades.Active() || dstUnidades.IsEmpty()) return false;
    return ConsultarGTIN(dstUnidades.FieldByName("CODIGO_BARRAS")->AsString(), Exibir,
                         *dstUnidades.FieldByName("TIPO_CODBARRA"), Gravar);
}

// ---- Reactivation -----------------------------------------------------------------

void ReativarProduto(const std::string& Codigo, db::TIBDatabase* BancoDados) {
    int supervisor = 0;
    // A user with the right acts alone and supervisor stays 0. Otherwise another user has to
    // confirm, and both the answer and that user's rights are tested. The supervisor's number goes
    // into the log entry next to the user's.
    if (!Usuario.Master && Usuario.AlterarProduto < 2) {
        TUsuario autorizador;
        TAutorizacaoProduto autorizar = AutorizacaoProdutos();
        supervisor = autorizar(rtl::Format("Reativar produto: %s", {Codigo}), std::string(), autorizador);
        if (supervisor < 1 || !(autorizador.Master || autorizador.AlterarProduto >= 2))
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    db::TIBSQL q;
    db::TIBTransaction* tr = CriarTransacaoBD(q, BancoDados);
    db::TTransactionGuard guarda(*tr);
    try {
        // The last condition leaves out a product that is already active. No row is affected then,
        // and no log entry is written for a change that did not happen.
        q.SQL().SetText("update PRODUTOS set SITUACAO = :SITUACAO where CODIGO = :CODIGO and SITUACAO <> :SITUACAO");
        q.ParamByName("SITUACAO")->SetAsString("A");
        q.ParamByName("CODIGO")->SetAsString(Codigo);
        q.ExecQuery();
        // The log entry uses the same transaction as the update, so the two are stored together by
        // the commit or not at all.
        if (q.RowsAffected() > 0) GravarLogTabela(*tr, "PRODUTOS", Codigo, "A", Usuario.Codigo, supervisor, "");
        q.Close();
        guarda.Commit();
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[%s] %s.%s [%s]: %s", {std::string("E"), std::string("TDMProdutos"),
                                                       std::string("ReativarProduto"), Codigo, std::string(e.what())}));
        // The failure is logged with the product's code and passed on, so the caller learns that
        // the product was not reactivated.
        throw;
    }
}

}  // namespace quarv
