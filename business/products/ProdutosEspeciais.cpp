// The special kinds of a product and the companions that describe them: one
// kind at a time, what a new companion row starts with, the text forms of
// some fields, the numbering of the inputs, the value lists the form
// offers, and a product made from another issuer's product XML.
#include <cmath>

#include "business/products/ProdutosConfig.h"
#include "business/products/ProdutosDados.h"
#include "business/tax/TributacoesDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/Xml.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

// The marks of the special kinds on the main row and on the specific-service
// row: setting one clears the others.
const char* const MarcasPrincipal[] = {"AGROTOXICO", "VEICULO",     "VACINA",     "ARMAMENTO",
                                       "MEDICAMENTO", "COMBUSTIVEL", "PAPEL_IMUNE"};
// These sit on the dstServicoEspecifico row. A service product and a special kind exclude each
// other, so both lists are walked together whenever a mark is set.
const char* const MarcasServico[] = {"FRETE", "SEGURO", "DESPESA"};

// Tables and columns whose distinct values the form lists.
struct TColunaLista {
    // Both names are pasted into SQL as they stand here, since a table or column name cannot be
    // bound as a parameter.
    const char* Tabela;
    const char* Campo;
};
// Adding a pair here is what opens a column to PreencherComboValoresDistintos and
// ListaValoresDistintos. Table and column must match within the same entry, so PRODUTO_AGROTOXICO
// with LOCACAO is refused.
const TColunaLista ColunasListadas[] = {
    {"PRODUTOS", "LOCACAO"},
    {"PRODUTOS", "COLECAO"},
    {"PRODUTO_AGROTOXICO", "CLASSE_TOXICOLOGICA"},
    {"PRODUTO_AGROTOXICO", "TOXIDADE"},
    {"PRODUTO_AGROTOXICO", "CARENCIA"},
};

// Builds the query from the spelling in the table above, not from the caller's text. Case is
// ignored in the comparison, and a pair that is not listed throws before any SQL exists.
std::string colunaPermitida(const std::string& Tabela, const std::string& Campo) {
    for (const TColunaLista& c : ColunasListadas)
        if (rtl::SameText(Tabela, c.Tabela) && rtl::SameText(Campo, c.Campo))
            return std::string("select distinct ") + c.Campo + " from " + c.Tabela;
    throw rtl::Exception(rtl::Format("Coluna '%s.%s' não disponível para listas", {Tabela, Campo}));
}

// Appends a handler after the one the event already holds.
void depoisDe(db::TDataSetNotifyEvent& Evento, db::TDataSetNotifyEvent Mais) {
    // The old handler is moved out first because the new one has to own it: the event is about to
    // be overwritten.
    auto antes = std::move(Evento);
    Evento = [antes = std::move(antes), mais = std::move(Mais)](TDataSet& d) {
        // An event that had no handler yet is empty and must not be called.
        if (antes) antes(d);
        mais(d);
    };
}

// "YYYYMM" shown as "MM/YYYY"; typed "MMYYYY" or "MM/YYYY" stored "YYYYMM".
void mesAno(TField& f) {
    f.OnGetText = [](TField& c, std::string& texto, bool) {
        const std::string v = c.AsString();
        // Only a six-character value is rearranged, "202705" to "05/2027". Anything else, a null
        // read as empty text included, is shown as stored.
        texto = v.size() == 6 ? v.substr(4, 2) + "/" + v.substr(0, 4) : v;
    };
    f.OnSetText = [](TField& c, const std::string& texto) {
        std::string d;
        for (char ch : texto)
            if (ch != '/' && ch != ' ') d += ch;
        // A text of nothing but slashes and blanks counts as empty, so wiping a masked input
        // stores null.
        if (d.empty()) {
            c.Clear();
            return;
        }
        if (d.size() != 6 || !SoDigitos(d)) throw rtl::Exception(rtl::Format("Mês/ano '%s' inválido", {texto}));
        // "052027" gives "2027" + "05" = "202705". With the year first, comparing the stored texts
        // also compares the dates.
        c.SetAsString(d.substr(2, 4) + d.substr(0, 2));
    };
}

// An empty text stores null.
void vazioNulo(TField& f) {
    f.OnSetText = [](TField& c, const std::string& texto) {
        if (texto.empty())
            c.Clear();
        else
            c.SetAsString(texto);
    };
}

}  // namespace

// ---- Special kinds and their companions -----------------------------------------

void TDMProdutos::desmarcarEspeciais(const std::string& Marcada) {
    // While this flag is up the OnChange handlers of ligarEspeciais do nothing, so the writes
    // below cannot start another round of clearing.
    rtl::TFlagGuard recalculando(FRecalculando);
    for (const char* n : MarcasPrincipal) {
        TField* f = TabelaPrincipal.FieldByName(n);
        // The comparison is by content. A service mark matches none of these names, so marking
        // SEGURO clears all seven kinds. Marks already at zero are not written again.
        if (Marcada != n && f->AsInteger() != 0) f->SetAsInteger(0);
    }
    // With no service row there is nothing to clear. An empty dataset still counts when it is in
    // edit, because a row being inserted may already carry a mark.
    if (!dstServicoEspecifico.Active() || (dstServicoEspecifico.IsEmpty() && !EmEdicaoProduto(dstServicoEspecifico)))
        return;
    for (const char* n : MarcasServico) {
        TField* f = dstServicoEspecifico.FindField(n);
        // The field is looked up with FindField and may be missing, in which case that mark is
        // passed over.
        if (!f || Marcada == n || f->AsInteger() == 0) continue;
        // Edit is called only once a mark really has to be cleared, so a service row without one
        // is not put into edit for nothing.
        if (!EmEdicaoProduto(dstServicoEspecifico)) dstServicoEspecifico.Edit();
        f->SetAsInteger(0);
    }
}

// Hooks up the rules of the special kinds and their companions. The dataset events are chained
// with depoisDe, so handlers set earlier run first, and calling this method twice on the same
// module would run each added handler twice.
void TDMProdutos::ligarEspeciais() {
    for (const char* n : MarcasPrincipal) {
        const std::string nome = n;
        // Only setting a mark clears the others. Going back to zero leaves the product with no
        // kind at all.
        TabelaPrincipal.FieldByName(n)->OnChange = [this, nome](TField& f) {
            if (f.AsInteger() != 0 && !FRecalculando) desmarcarEspeciais(nome);
        };
    }
    // The service fields get their handlers each time the dataset opens. OnChange is assigned
    // rather than chained, so reopening replaces the handler instead of stacking it.
    depoisDe(dstServicoEspecifico.AfterOpen, [this](TDataSet& d) {
        for (const char* n : MarcasServico) {
            const std::string nome = n;
            if (TField* f = d.FindField(n))
                f->OnChange = [this, nome](TField& c) {
                    // The main row must be in edit as well, since desmarcarEspeciais writes its
                    // marks. Without this test, a change to the service row alone would try to
                    // write to a product that is only being viewed.
                    if (c.AsInteger() != 0 && !FRecalculando && EmEdicaoProduto(TabelaPrincipal))
                        desmarcarEspeciais(nome);
                };
        }
    });

    // What a new companion row starts with.
    depoisDe(dstProdutoArmamento.OnNewRecord, [](TDataSet& d) { d.FieldByName("TIPO")->SetAsInteger(0); });
    depoisDe(dstProdutoMedicamento.OnNewRecord, [](TDataSet& d) { d.FieldByName("VALOR_PMC")->SetAsFloat(0); });
    // The fuel percentages and amounts start at zero instead of null. The text remembered for
    // DESCRICAO_ANP is emptied too, so the new row does not begin with the one of an earlier row.
    depoisDe(dstProdutoCombustivel.OnNewRecord, [this](TDataSet& d) {
        for (const char* n : {"MIX_GN", "PGLP", "PGNN", "PGNI", "PBIO", "VALOR_PARTIDA"})
            d.FieldByName(n)->SetAsFloat(0);
        descricaoLembrada(*d.FieldByName("DESCRICAO_ANP")).clear();
    });
    // A lot row takes the code of the product being edited, which ties it to its owner, and counts
    // as in stock until told otherwise.
    depoisDe(dstSeriacao.OnNewRecord, [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsString(codigo());
        d.FieldByName("EM_ESTOQUE")->SetAsInteger(1);
    });
    depoisDe(dstProdutoAtivoImob.OnNewRecord, [this](TDataSet& d) {
        d.FieldByName("TIPO")->SetAsString("0");
        // The number of instalments comes from the configuration, with 48 when no such setting is
        // stored.
        d.FieldByName("PARCELAS_APROPRIADAS")
            ->SetAsInteger(LerConfiguracaoInt("produtos.ativo_imobilizado.parcelas", 48, true, FBancoDados));
    });

    // Text forms.
    depoisDe(dstProdutoArmamento.AfterOpen, [](TDataSet& d) {
        // A list entry starting with its code selects that code.
        d.FieldByName("TIPO")->OnSetText = [](TField& f, const std::string& texto) {
            // Only the first character is read, so "1 - Uso restrito" stores 1. A text that does
            // not begin with a digit, such as "Outro", stores null.
            if (!texto.empty() && texto[0] >= '0' && texto[0] <= '9')
                f.SetAsInteger(texto[0] - '0');
            else
                f.Clear();
        };
    });
    depoisDe(dstProdutoVeiculo.AfterOpen, [](TDataSet& d) {
        // The vehicle type is chosen from its list by value; a text only clears it.
        d.FieldByName("TIPO")->OnSetText = [](TField& f, const std::string& texto) {
            // Any other text is ignored and the field keeps the value it had.
            if (texto.empty()) f.Clear();
        };
    });
    depoisDe(dstProdutoAtivoImob.AfterOpen, [](TDataSet& d) {
        // Without this a wiped input would store an empty string, which is not the same as null in
        // a query or a foreign key.
        vazioNulo(*d.FieldByName("BEM_PRINCIPAL"));
        vazioNulo(*d.FieldByName("CENTRO_CUSTO"));
    });
    depoisDe(dstProdutoInsumos.AfterOpen, [](TDataSet& d) { vazioNulo(*d.FieldByName("COD_INSUMO")); });
    depoisDe(dstSeriacao.AfterOpen, [](TDataSet& d) {
        mesAno(*d.FieldByName("FABRICACAO"));
        mesAno(*d.FieldByName("VENCIMENTO"));
    });

    // Inputs: the last number follows the rows posted; with the company's
    // item numbering kept, a deletion renumbers the rest.
    depoisDe(dstProdutoInsumos.AfterPost,
             [this](TDataSet& d) { FUltimoInsumo = std::max(FUltimoInsumo, d.FieldByName("ITEM")->AsInteger()); });
    // Closes the gap a deletion leaves. With 1, 2, 3, 4 and the second row deleted, the rows 1, 3,
    // 4 become 1, 2, 3 and the next input is 4. Rows are numbered in the order the dataset walks
    // them.
    depoisDe(dstProdutoInsumos.AfterDelete, [this](TDataSet& d) {
        // With the setting off, the remaining rows keep their numbers and FUltimoInsumo stays
        // where it was, so the number of a deleted row is not handed out again.
        if (FRenumerandoInsumos || !FConfig->ManterNumeracaoItens) return;
        rtl::TFlagGuard renumerando(FRenumerandoInsumos);
        TSemControles semControles(d);
        const db::TBookmark marca = d.GetBookmark();
        int item = 0;
        for (d.First(); !d.Eof(); d.Next()) {
            ++item;
            // Rows already in place are left alone; only those after the gap are edited and
            // posted.
            if (d.FieldByName("ITEM")->AsInteger() == item) continue;
            d.Edit();
            d.FieldByName("ITEM")->SetAsInteger(item);
            // This fires the AfterPost handler above, which can only raise FUltimoInsumo. That is
            // why the lower number is assigned after the loop.
            d.Post();
        }
        // The loop ends past the last row, so the cursor goes back to where the deletion left it,
        // if that row can still be found.
        if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
        // Assigned directly, without a maximum, because the count has gone down. When the last
        // input is deleted it returns to 0.
        FUltimoInsumo = item;
    });
}

// ---- Value lists --------------------------------------------------------------

namespace {
// Items and Values are parallel lists: position i of one describes position i of the other, so
// each row adds to both. The query must return columns named CODIGO and DESCRICAO.
void preencherValores(ui::TDBValueComboBox& Combo, db::TIBDatabase* bd, const std::string& SQL, bool Branco) {
    Combo.Items().Clear();
    Combo.Values().Clear();
    // The blank pair comes first and lets the user choose no value.
    if (Branco) {
        Combo.Items().Add("");
        Combo.Values().Add("");
    }
    ConsultarLinhas(
        SQL, nullptr,
        [&](db::TIBSQL& q) {
            Combo.Items().Add(q.FieldByName("DESCRICAO")->AsString());
            // Fixed-length columns come back padded with blanks, and a padded code would not match
            // the field's value.
            Combo.Values().Add(rtl::Trim(q.FieldByName("CODIGO")->AsString()));
        },
        bd);
}
}  // namespace

// Values are listed as stored, in whatever order the database returns them; a null or empty
// collection shows as a blank entry.
void TDMProdutos::CarregarColecoes(ui::TComboBox& Combo) {
    Combo.Items().Clear();
    ConsultarLinhas(
        "select distinct COLECAO from PRODUTOS", nullptr,
        [&](db::TIBSQL& q) { Combo.Items().Add(q.Fields(0)->AsString()); }, FBancoDados);
}

void TDMProdutos::CarregarCombustiveis(ui::TDBValueComboBox& Combo) {
    preencherValores(Combo, FBancoDados, "select CODIGO, DESCRICAO from COMBUSTIVEL", false);
}
void TDMProdutos::CarregarCoresDenatran(ui::TDBValueComboBox& Combo) {
    preencherValores(Combo, FBancoDados, "select CODIGO, DESCRICAO from COR_DENATRAN", false);
}
void TDMProdutos::CarregarEspeciesVeiculo(ui::TDBValueComboBox& Combo) {
    preencherValores(Combo, FBancoDados, "select CODIGO, DESCRICAO from ESPECIE_VEICULO", false);
}
// Unlike the three lists above, this one begins with a blank entry.
void TDMProdutos::CarregarTiposVeiculo(ui::TDBValueComboBox& Combo) {
    preencherValores(Combo, FBancoDados, "select CODIGO, DESCRICAO from TIPO_VEICULO", true);
}
// A fixed list that needs no query. The codes 1 to 3 are what the combo stores, the texts what it
// shows.
void TDMProdutos::CarregarCondicoesVeiculo(ui::TDBValueComboBox& Combo) {
    Combo.Items().Clear();
    Combo.Values().Clear();
    for (auto [texto, valor] : {std::pair{"Acabado", "1"}, std::pair{"Inacabado", "2"}, std::pair{"Semi-acabado", "3"}}) {
        Combo.Items().Add(texto);
        Combo.Values().Add(valor);
    }
}

void PreencherComboValoresDistintos(const std::string& Tabela, const std::string& Campo, ui::TComboBox& Combo,
                                    db::TIBDatabase* BancoDados) {
    // Called for its exception only; the query it returns is not used. It has to come before the
    // concatenation below, which puts both names into the SQL.
    colunaPermitida(Tabela, Campo);   // only the columns listed
    // Trimmed before "distinct" and the order: " B" and "B" are one place,
    // and after "A".
    const std::string sql = "select distinct trim(" + Campo + ") from " + Tabela + " order by 1";
    // Cleared after the check, so a refused column leaves the combo as it was.
    Combo.Items().Clear();
    ConsultarLinhas(
        sql, nullptr,
        [&](db::TIBSQL& q) {
            const std::string v = rtl::Trim(q.Fields(0)->AsString());
            // Null and blank values both arrive here as empty text and are dropped.
            if (!v.empty()) Combo.Items().Add(v);
        },
        BancoDados);
}

// Returns the values as stored: not trimmed, not ordered, empty ones included, unlike the combo
// above. The caller owns the list.
std::unique_ptr<rtl::TStringList> ListaValoresDistintos(const std::string& Tabela, const std::string& Campo,
                                                       db::TIBDatabase* BancoDados) {
    auto lista = std::make_unique<rtl::TStringList>();
    ConsultarLinhas(
        colunaPermitida(Tabela, Campo), nullptr, [&](db::TIBSQL& q) { lista->Add(q.Fields(0)->AsString()); },
        BancoDados);
    return lista;
}

// Entries read "code - description" after a blank first one. The CST is compared trimmed and
// without regard to case; one with no rows yields just the blank entry.
std::unique_ptr<rtl::TStringList> TDMProdutos::ListaNaturezaReceita(const std::string& CST) {
    auto lista = std::make_unique<rtl::TStringList>();
    lista->Add("");
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from TIPO_NATUREZA_RECEITA_PIS_COF where upper(CST) = upper(:CST) order by CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CST")->SetAsString(rtl::Trim(CST)); },
        [&](db::TIBSQL& q) {
            lista->Add(rtl::Trim(q.Fields(0)->AsString()) + " - " + q.Fields(1)->AsString());
        },
        FBancoDados);
    return lista;
}

std::unique_ptr<rtl::TStringList> TDMProdutos::ListaCodigosNaturezaReceita(const std::string& CST) {
    auto nomes = ListaNaturezaReceita(CST);
    auto lista = std::make_unique<rtl::TStringList>();
    // Built from the list above so that both have the same positions: entry i here is the code of
    // entry i there. Copy counts from 1, so "101 - Texto" gives "101" and the blank stays blank.
    // This relies on codes of three characters.
    for (int i = 0; i < nomes->Count(); ++i) lista->Add(rtl::Copy((*nomes)[i], 1, 3));
    return lista;
}

std::unique_ptr<rtl::TStringList> ListaEnquadramentoIPI(bool SoCodigos, db::TIBDatabase* BancoDados) {
    auto lista = std::make_unique<rtl::TStringList>();
    lista->Add("");
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from TIPO_ENQUADRAMENTO_IPI order by CODIGO", nullptr,
        [&](db::TIBSQL& q) {
            const std::string texto =
                rtl::Format("%s - %s", {rtl::Trim(q.Fields(0)->AsString()), q.Fields(1)->AsString()});
            // The short form also takes the first three characters of the full text, so both forms
            // have the same entries in the same order.
            lista->Add(SoCodigos ? rtl::Copy(texto, 1, 3) : texto);
        },
        BancoDados);
    return lista;
}

// ---- A product from another issuer's product XML ------------------------------

bool TDMProdutos::ImportarProdutoXML(const std::string& Arquivo, int Secao, int Fornecedor) {
    // Returns true when the product was stored and false when its code already exists. Everything
    // else that stops the import is thrown.
    const xml::TXmlDocument doc = xml::TXmlDocument::LoadFromFile(Arquivo);
    // Every field read and held to its form before anything is looked up or
    // stored: a file refused names its field and leaves neither a unit nor a
    // tax rule behind.
    const xml::TXmlNode item = doc.Root().FirstChild();
    // Only the first element under the root is read as the product.
    if (!item) throw xml::EXmlError("Grupo obrigatório ausente: o produto (em /" + doc.Root().LocalName() + ")");
    const xml::TXmlNode prod = xml::GrupoObrigatorio(item, "prod");
    const std::string codigoXML = xml::CampoDaForma(prod, "cProd", ".+");
    const std::string descricaoXML = xml::CampoDaForma(prod, "xProd", ".+");
    // The last argument makes the field optional: when absent it comes back empty and "UN" takes
    // its place.
    std::string unidade = xml::CampoDaForma(prod, "uCom", ".+", false);
    if (unidade.empty()) unidade = "UN";
    // Either two or eight digits, or absent. "4802" is refused.
    const std::string ncm = xml::CampoDaForma(prod, "NCM", "[0-9]{2}|[0-9]{8}", false);
    const rtl::Currency preco = rtl::Currency::FromDouble(xml::DecimalObrigatorio(prod, "vUnTrib"));
    // The tax rule: the XML's origin and situation with its rate, else 090 at 0.
    std::string cst = "090";
    double aliquota = 0;
    // The tax group may be missing, but once present its origin, situation and rate are all
    // required.
    if (const xml::TXmlNode imposto = item.Child("imposto")) {
        const xml::TXmlNode icms = xml::GrupoObrigatorio(imposto, "ICMS");
        // Origin "1" and situation "20" join to "120", the form ICMS_CST has in TRIBUTACOES. The
        // rate is read from imposto itself, not from inside ICMS.
        cst = xml::CampoDaForma(icms, "orig", "[0-8]") + xml::CampoDaForma(icms, "CST", "[0-9]{2}");
        aliquota = xml::DecimalObrigatorio(imposto, "pICMS");
    }

    // Placed before the first write, so importing a known code again adds no unit and no rule.
    if (Localizar("CODIGO", codigoXML)) return false;

    // The unit, registered when missing.
    TDMUnidades& unidades = static_cast<TDMUnidades&>(ModuloBusca("UNIDADES"));
    // An empty description is taken to mean that the unit is not registered. The new one uses its
    // code as description.
    if (unidades.Descricao(unidade).empty()) {
        unidades.Novo();
        unidades.TabelaPrincipal.FieldByName("UNIDADE")->SetAsString(unidade);
        unidades.TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString(unidade);
        if (!unidades.Gravar()) throw rtl::Exception(rtl::Format("Unidade '%s' não cadastrada", {unidade}));
    }

    // Zero stands for no rule found. When several rules share the CST and rate, the lowest code is
    // used.
    int regra = 0;
    ConsultarLinhas(
        "select first 1 CODIGO from TRIBUTACOES where ICMS_CST = :CST and ALIQUOTA = :ALIQUOTA order by CODIGO",
        [&](db::TIBSQL& q) {
            q.ParamByName("CST")->SetAsString(cst);
            q.ParamByName("ALIQUOTA")->SetAsFloat(aliquota);
        },
        [&](db::TIBSQL& q) { regra = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (regra == 0) {
        TDMCadastro& tributacoes = ModuloBusca("TRIBUTACOES");
        tributacoes.Novo();
        db::TDataSet& r = tributacoes.TabelaPrincipal;
        r.FieldByName("INCIDENCIA")->SetAsString("1");
        // The joined code is split again for storing: "090" becomes origin "0" and type "90".
        r.FieldByName("ICMS_ORIGEM")->SetAsString(cst.substr(0, 1));
        r.FieldByName("ICMS_TIPO")->SetAsString(cst.substr(1, 2));
        r.FieldByName("ALIQUOTA")->SetAsFloat(aliquota);
        if (!tributacoes.Gravar()) throw rtl::Exception("Tributação não cadastrada");
        // Read after the save, when the new rule has its code.
        regra = r.FieldByName("CODIGO")->AsInteger();
    }

    Novo();
    db::TDataSet& t = TabelaPrincipal;
    t.FieldByName("CODIGO")->SetAsString(codigoXML);
    TField* descricao = t.FieldByName("DESCRICAO");
    // Cut to the column's size so that a long description is not refused; 120 is used when the
    // field reports no size.
    descricao->SetAsString(rtl::Copy(descricaoXML, 1, descricao->Size() > 0 ? descricao->Size() : 120));
    t.FieldByName("UNIDADE")->SetAsString(unidade);
    t.FieldByName("NCM")->SetAsString(ncm);
    // Zero means the caller gave no section, and the field keeps what Novo put there. The same
    // goes for the supplier.
    if (Secao) t.FieldByName("SECAO")->SetAsInteger(Secao);
    if (Fornecedor) t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(Fornecedor);
    // The file's single price serves as both purchase and cash price, to be adjusted later on the
    // form.
    t.FieldByName("PCOMPRA")->SetAsCurrency(preco);
    t.FieldByName("PVISTA")->SetAsCurrency(preco);
    // The state tax row must be ready before the rule can be written to it, and it is saved along
    // with the product by Gravar.
    PrepararTributacaoEstado();
    dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(regra);
    if (!Gravar()) throw rtl::Exception(rtl::Format("Produto '%s' não gravado", {codigoXML}));
    return true;
}

}  // namespace quarv
