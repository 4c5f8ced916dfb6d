/*
 * Generates a fiscal note from sales, purchases and other source documents, and keeps the note
 * numbering. GerarNotaFiscal runs the steps of TPassosGeracao in a fixed order on one transaction:
 * settings and checks, the source header, items and totals, the number, then the rows, the links
 * back to the sources and the audit row. The steps share their results through the fields of that
 * object, and the SQL values through TComando, where a value stays set until another step changes
 * it. An error in any step leaves before the commit, so the note is written whole or not at all.
 */
#include "business/invoices/NotaFiscalDados.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "business/invoices/CFOPDados.h"
#include "business/invoices/ConsultasNotaFiscal.h"
#include "business/invoices/TextosNotaFiscal.h"
#include "business/sales/VendasDados.h"
#include "business/tax/ImpFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/CamposPorNome.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/IBPTDados.h"
#include "registers/PessoasDados.h"

namespace quarv {

using db::TIBSQL;
using rtl::Currency;
using V = TValorExato;

namespace {

// Indexed directly by TipoNF, so the position of an entry is its meaning: 0 is the sale, 6 the
// client's return, 9 the exchange. The steps below compare TipoNF with these literal positions, so
// a new kind belongs at the end, together with the upper bound tested in TipoNotaFiscal.
const TTipoNotaFiscal Tipos[] = {
    {"Venda", 'S', "VENDAS", "CLIENTE", "venda", "VENDA"},
    {"Devolução", 'S', "DEVOLUCAO_FORNECEDOR", "FORNECEDOR", "devolucao", "DEVOLUÇÃO"},
    {"Devolução Simbólica", 'S', "DEVOLUCAO_FORNECEDOR", "FORNECEDOR", "devolucao_simbolica", "DEVOLUÇÃO SIMBÓLICA"},
    {"Transferência (Saída)", 'S', "TRANSFERENCIA", "PESSOA", "transferencia_saida", "TRANSFERÊNCIA"},
    {"Remessa", 'S', "TRANSFERENCIA", "PESSOA", "remessa", "REMESSA A VENDER"},
    {"Entrada / Compra", 'E', "COMPRAS", "FORNECEDOR", "entrada_compra", "COMPRA"},
    {"Entrada / Devolução", 'E', "COMPRAS", "FORNECEDOR", "entrada_devolucao", "DEVOLUÇÃO DE VENDA"},
    {"Entrada / Retorno de Remessa", 'E', "COMPRAS", "FORNECEDOR", "retorno_remessa", "RETORNO DE REMESSA A VENDER"},
    {"Conta a Receber", 'S', "VENDAS", "CLIENTE", "conta_receber", "VENDA"},
    {"Troca", 'E', "TROCAS", "CLIENTE", "troca", "DEVOLUÇÃO PARA TROCA"},
    {"Entrega", 'S', "ENTREGA", "DESTINATARIO", "entrega", "VENDA"},
};

// The models GerarNotaFiscal accepts, compared without trimming. The set is narrower than the one
// ClasseModelo knows: "3E", for example, has a class there, because a source may be linked to such
// a note, but it cannot be generated here.
bool modeloValido(const std::string& m) {
    return m == "01" || m == "55" || m == "3A" || m == "02" || m == "65" || m == "3R";
}

// Null and a missing field both become an empty string, so a caller for whom null has its own
// meaning tests IsNull first, as CalcularItens does with ICMS_CST.
std::string texto(const db::TField* f) { return f && !f->IsNull() ? f->AsString() : std::string(); }

// The same for amounts: null counts as zero in the sums.
Currency moeda(const db::TField* f) { return f && !f->IsNull() ? f->AsCurrency() : Currency(); }

// Chooses the conversion by the type of the column, so that a double goes through V::Decimal, an
// integer stays an integer and the remaining types pass through Currency. Null gives a default V;
// where null must mean something else the caller decides before calling, as lerItemCalculo does
// with the conversion factor.
V exato(const db::TField* f) {
    if (!f || f->IsNull()) return {};
    if (f->DataType() == db::TFieldType::ftFloat) return V::Decimal(f->AsFloat());
    if (f->DataType() == db::TFieldType::ftInteger || f->DataType() == db::TFieldType::ftSmallint ||
        f->DataType() == db::TFieldType::ftLargeint)
        return V(static_cast<int>(f->AsLargeInt()));
    return V(f->AsCurrency());
}

// A statement query whose parameter values stay in place for the next
// statement with a parameter of the same name; each text is prepared once.
class TComando {
public:
    TComando(db::TIBDatabase* bd, db::TIBTransaction* tr) : FBd(bd), FTr(tr) {}
    // The value is created null on first use and then stays until it is set again or Limpar runs.
    // This is what lets ID_NOTAFISCAL, set once for the header, serve the inserts of all the later
    // steps. It also means that a step which leaves a parameter alone writes whatever an earlier
    // step put there, so optional columns need an explicit Clear.
    db::TParam& operator[](const std::string& nome) { return FValores.try_emplace(nome, nome).first->second; }
    // Names written in the code are looked up by their address after the
    // first time (a note sets some hundred values per item).
    db::TParam& operator[](const char* nome) {
        // The key is the pointer and not the text, so only names that live as long as the program,
        // such as literals, may come this way. Two equal literals at different addresses still
        // reach the same value, because the slow path looks the name up by its text.
        db::TParam*& p = FPorEndereco[nome];
        if (!p) p = &(*this)[std::string(nome)];
        return *p;
    }
    // Empties the values between two notes and keeps the prepared statements. FPorEndereco must be
    // emptied along with FValores since it points at its nodes, and the raised FVez tells each
    // statement that the pointers it holds are out of date.
    void Limpar() {
        FValores.clear();
        FPorEndereco.clear();
        ++FVez;
    }
    // The statement of the text, prepared once and kept.
    TIBSQL& Preparado(const std::string& sql) { return *preparado(sql).q; }
    // Copies the current values into the statement by position, runs it and closes it. No row is
    // read, so it suits inserts and updates; queries go through Preparado.
    void Executar(const std::string& sql) {
        TPreparado& p = preparado(sql);
        db::TParams& ps = p.q->Params();
        // Each parameter of the statement points once at its value (a value
        // never given stays null).
        if (p.vez != FVez) {
            // The pointers are resolved once per note and statement. For a note with 200 items,
            // the item insert looks its names up at the first item and for the other 199 only
            // copies values.
            p.valores.clear();
            for (int i = 0; i < ps.Count(); ++i) p.valores.push_back(&(*this)[ps[i]->Name()]);
            p.vez = FVez;
        }
        for (int i = 0; i < ps.Count(); ++i) ps[i]->AssignParam(*p.valores[static_cast<size_t>(i)]);
        p.q->ExecQuery();
        p.q->Close();
    }

private:
    struct TPreparado {
        std::unique_ptr<TIBSQL> q;
        std::vector<const db::TParam*> valores;
        // Starts below FVez, which begins at 1, so a new statement resolves its parameters at its
        // first run.
        unsigned vez = 0;
    };
    TPreparado& preparado(const std::string& sql) {
        // The statement run last is found by comparing its text, without
        // hashing it again (an item's insert, some seventy columns long, runs
        // once per item).
        if (FUltimo && FUltimo->first == sql) return FUltimo->second;
        // An existing entry is returned as it is. A new one comes with an empty q and is prepared
        // below, on the transaction given to the constructor, which therefore has to be started by
        // then.
        const auto i = FPreparados.try_emplace(sql).first;
        TPreparado& p = i->second;
        if (!p.q) {
            p.q = std::make_unique<TIBSQL>(FBd, FTr);
            p.q->SQL().SetText(sql);
            p.q->Prepare();
        }
        FUltimo = &*i;
        return p;
    }
    db::TIBDatabase* FBd;
    db::TIBTransaction* FTr;
    std::map<std::string, db::TParam> FValores;   // nodes stay in place as values are added
    rtl::TPorEndereco<db::TParam*> FPorEndereco;
    std::unordered_map<std::string, TPreparado> FPreparados;   // nodes stay in place as statements are added
    // Points into FPreparados, from which this class removes nothing, so it stays valid for the
    // life of the object.
    std::pair<const std::string, TPreparado>* FUltimo = nullptr;
    unsigned FVez = 1;
};

// Builds an insert from pairs of column and parameter. An empty parameter takes the column's name,
// the word "null" writes a literal null, and any other text names the parameter: {"SERIE", ""},
// {"NUMERO", "NUMERO_NOTAFISCAL"}, {"MARCA_VOLUMES", "null"} gives "(SERIE, NUMERO, MARCA_VOLUMES)
// values (:SERIE, :NUMERO_NOTAFISCAL, null)". The separate name is needed where two tables have a
// column of the same name but their values must not mix in TComando.
std::string insercao(const std::string& tabela, const std::vector<std::pair<std::string, std::string>>& colunas) {
    std::string c, v;
    for (const auto& [col, par] : colunas) {
        c += (c.empty() ? "" : ", ") + col;
        v += (v.empty() ? "" : ", ") + (par == "null" ? std::string("null") : ":" + (par.empty() ? col : par));
    }
    return "insert into " + tabela + " (" + c + ") values (" + v + ")";
}

// For tables whose columns and parameters share their names: each pair gets the empty parameter
// that insercao replaces by the column.
std::vector<std::pair<std::string, std::string>> colunas(std::initializer_list<const char*> nomes) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const char* n : nomes) r.emplace_back(n, "");
    return r;
}

// The barcode rule: a GTIN with a valid check digit and a GS1 prefix of
// goods in circulation goes to GTIN, anything else to CODIGO_BARRAS.
void codigoBarras(const std::string& codigo, std::string& gtin, std::string& barras) {
    // Both outputs are cleared first, so at most one of them is filled on return and neither keeps
    // the code of the item before.
    gtin.clear();
    barras.clear();
    std::string c = rtl::Trim(codigo);
    // Fewer than three characters count as no barcode at all: "12" leaves both outputs empty,
    // while "123" goes on to the GTIN test.
    if (rtl::Length(c) < 3) c.clear();
    if (!c.empty() && ManterCaracteres(c, "0123456789") == c && ValidarGTIN(c) && ValidarPrefixoGTIN(c))
        gtin = c;
    else
        barras = c;
}

// The two-character form in which CFOPAutomatico receives the item's type: 0 gives "00" and 9
// gives "09".
std::string doisDigitos(int tipo) { return tipo == 99 ? "99" : rtl::Format("%2.2d", {tipo}); }

// The approximate tax burden of the IBPT table: a service by its NBS, or
// without one by its service-list code; goods by their NCM; national goods
// (origin 0, 3, 4, 5) with the national federal rate, others the imported.
V cargaIBPT(int tipoProduto, const std::string& nbs, const std::string& lst, const std::string& ncm,
            const std::string& ex, char origem, bool somenteNacional) {
    const TIBPTaxRegistro* r = nullptr;
    if (tipoProduto == 9) {
        const std::string n = rtl::Trim(nbs);
        // The service-list code is looked up with four digits, so "702" and "0702" find the same
        // row.
        r = !n.empty() ? DMIbpt().Procurar(n, rtl::Trim(ex), tabNBS)
                       : DMIbpt().Procurar(rtl::Format("%4.4d", {rtl::StrToIntDef(rtl::Trim(lst), 0)}), rtl::Trim(ex),
                                           tabServicos);
    } else {
        r = DMIbpt().Procurar(rtl::Trim(ncm), rtl::Trim(ex), tabNCM);
    }
    // A code that the table does not hold gives a burden of zero and no error, so the note is
    // still generated.
    if (!r) return {};
    // Services pass somenteNacional, which makes the origin digit irrelevant for them. For goods
    // only the federal part depends on it: with rates of 13.45 federal, 18 state and 0 municipal
    // the result is 31.45, and an imported item changes just the first of the three.
    const bool nacional = somenteNacional || origem == '0' || origem == '3' || origem == '4' || origem == '5';
    return V::Decimal(nacional ? r->FederalNacional : r->FederalImportado) + V::Decimal(r->Estadual) +
           V::Decimal(r->Municipal);
}

// The value each sale carries, from "sale=value,..." as the engine writes
// its numbers (a point before the decimals).
std::vector<std::pair<int, Currency>> PartesVendas(const std::string& lista) {
    // "12=150.00,15=30.5" gives the pairs (12, 150.00) and (15, 30.5), in that order. An empty
    // text gives an empty list.
    std::vector<std::pair<int, Currency>> r;
    for (size_t inicio = 0; inicio < lista.size();) {
        // For the last part there is no comma, and min turns npos into the end of the text; inicio
        // then passes the end and stops the loop.
        const size_t fim = std::min(lista.find(',', inicio), lista.size());
        const std::string parte = lista.substr(inicio, fim - inicio);
        const size_t igual = parte.find('=');
        int venda = 0;
        Currency valor;
        if (igual == std::string::npos || !rtl::TryStrToInt(parte.substr(0, igual), venda) ||
            !rtl::TryStrToCurr(parte.substr(igual + 1), valor, rtl::InvariantFormatSettings()))
            throw rtl::Exception("Valor da venda ilegível: '" + parte + "'");
        r.emplace_back(venda, valor);
        inicio = fim + 1;
    }
    return r;
}

// One entry of the note's ICMS adjustment list.
struct TAjusteICMS {
    // Texto, CodAjuste, Produto, Aliquota and ReducaoBase together identify the entry; Valor1 and
    // Valor2 accumulate the base and the ICMS of the items that fall on it. SomarAjustesICMS fills
    // the list and GravarTextos writes it.
    int Texto = 0;
    std::string CodAjuste, Produto;
    Currency Valor1;
    V Aliquota;
    Currency Valor2, ReducaoBase;
};
// Returns the place of the entry in the list, or -1. An index is returned because the caller may
// append to the vector afterwards, which can move its elements.
int LocalizarAjusteICMS(const std::vector<TAjusteICMS>& lista, int texto, const std::string& cod,
                        const std::string& produto, const V& aliquota, const V& reducao) {
    for (size_t i = 0; i < lista.size(); ++i) {
        const TAjusteICMS& a = lista[i];
        // The reduction is converted with cur before the comparison because the list stores it
        // that way. Comparing the exact value would miss the stored entry of a reduction with more
        // decimals than Currency holds, and every such item would open an entry of its own.
        if (a.Texto == texto && rtl::SameText(a.CodAjuste, cod) && rtl::SameText(a.Produto, produto) &&
            a.Aliquota == aliquota && V(a.ReducaoBase) == V(cur(reducao)))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// The range test protects the array index. GerarNotaFiscal calls this before it starts the
// transaction, so a wrong kind costs no database work.
const TTipoNotaFiscal& TipoNotaFiscal(int TipoNF) {
    if (TipoNF < 0 || TipoNF > 10) throw rtl::Exception("Tipo de Nota Fiscal inválido");
    return Tipos[TipoNF];
}

// Groups the models for ValidarNotasOrigem: 0 for the goods notes, 1 for the consumer documents, 2
// for the service notes, -1 for anything else.
int ClasseModelo(const std::string& Modelo) {
    const std::string m = rtl::Trim(Modelo);
    if (m == "01" || m == "55") return 0;
    if (m == "02" || m == "65" || m == "69") return 1;
    if (m == "3R" || m == "03" || m == "3A" || m == "3E") return 2;
    return -1;
}

// ---- Origins ------------------------------------------------------------------

TOrigens::TOrigens(int TipoNF, const std::vector<std::string>& Origens) : FTexto(TipoNF == 8) {
    // Only kind 8 keeps its sources as text; the other kinds identify them by whole numbers.
    for (const std::string& o : Origens) {
        const std::string t = rtl::Trim(o);
        if (FTexto) {
            FValores.push_back(t);
            continue;
        }
        int n = 0;
        if (!rtl::TryStrToInt(t, n)) throw rtl::EConvertError("'" + o + "' não é um número de documento válido");
        // Writing the parsed number back gives one normal form: " 0012" becomes "12".
        // GravarPagamentos relies on this when it compares a source with the text of a sale's
        // number, and the later calls to stoi can count on digits.
        FValores.push_back(rtl::IntToStr(n));
    }
}

// Two sources give "(:ORIGEM_1, :ORIGEM_2)". The text depends only on how many sources there are,
// so two notes with the same number of sources share their prepared statements. An empty list
// would give "()", which is not valid SQL, and PrepararContexto refuses it before any query is
// built.
std::string TOrigens::ListaParametros() const {
    std::string r;
    for (size_t i = 0; i < FValores.size(); ++i) r += (i ? ", :ORIGEM_" : ":ORIGEM_") + std::to_string(i + 1);
    return "(" + r + ")";
}

// Uses the same numbering from 1 as ListaParametros. A parameter the statement does not have is
// skipped, so the method can be called for any statement of the generation.
void TOrigens::Atribuir(db::TParams& Params) const {
    for (size_t i = 0; i < FValores.size(); ++i) {
        db::TParam* p = Params.FindParam("ORIGEM_" + std::to_string(i + 1));
        if (!p) continue;
        if (FTexto)
            p->SetAsString(FValores[i]);
        else
            p->SetAsInteger(std::stoi(FValores[i]));
    }
}

std::string TOrigens::Lista() const {
    std::string r;
    for (const std::string& v : FValores) r += (r.empty() ? "" : ", ") + v;
    return r;
}

// ---- Settings -------------------------------------------------------------------

struct TDMNotaFiscal::TConfig {
    // Filled once, when the module is created, and kept for all its generations: a change to one
    // of these settings is seen by the next module. The settings read through lerTexto behave
    // differently, as they are taken again at the start of each generation.
    TCFOPSubstituicao CFOPST;
    int OrigemTributos = 0;
    bool ReversoDeson = true, ReversoST = true, ReversoIPI = true;
    V DescontoSuframa;
    bool RecalcularValorUnitario = true, AgruparItens = true, AgruparItensValorUnitario = true;
    bool ValidarIEHabilitada = true;
    int CRT = 3;
    bool AbaterDeson = true, AbaterICMS = true;
    int MostrarUnidades = 0;
    bool STConsumidorFinal = true, ConverterCSTNaoContribuinte = true;
    std::string CodAjusteVinculada;
    int ModoISSQN = 0;
    bool SepararTelefone = true;
    int Texto5929 = 0;
    bool PagamentoComRecebedor = false;
};

// Every field gets its value here, so the defaults that count are the ones passed in these calls
// and not the initial values in TConfig. Both places hold the same ones and should change
// together.
void TDMNotaFiscal::lerConfiguracoes() {
    TConfig& c = *FConfig;
    db::TIBDatabase* bd = FBancoDados;
    auto inteiro = [bd](const std::string& k, int d) { return LerConfiguracaoInt(k, d, true, bd); };
    auto logico = [bd](const std::string& k, bool d) { return LerConfiguracaoBool(k, d, true, bd); };
    auto textoCfg = [bd](const std::string& k, const std::string& d) {
        std::string v;
        LerConfiguracao(k, d, true, v, bd);
        return v;
    };
    // The keys run from "notafiscal.cfop_st_0" to "notafiscal.cfop_st_11", and the number in the
    // key is the index in Interno. The interstate code has its own key below.
    for (int n = 0; n < 12; ++n) c.CFOPST.Interno[n] = inteiro("notafiscal.cfop_st_" + std::to_string(n), 5405);
    c.CFOPST.Interestadual00 = inteiro("notafiscal.cfop_st_0_1", 6404);
    c.OrigemTributos = inteiro("impostos.origem_tributos", 0);
    c.ReversoDeson = logico("notafiscal.calculo_reverso_deson_icms", true);
    c.ReversoST = logico("notafiscal.calculo_reverso_icms_st", true);
    c.ReversoIPI = logico("notafiscal.calculo_reverso_ipi", true);
    const std::string suframa = textoCfg("notafiscal.desconto_adicional_suframa", "0,00");
    // A percentage that cannot be read counts as zero, so a badly typed setting does not keep the
    // module from being created.
    try {
        c.DescontoSuframa = V::Texto(suframa);
    } catch (const rtl::EConvertError&) {
        c.DescontoSuframa = V();
    }
    c.RecalcularValorUnitario = logico("notafiscal.recalcular_valor_unitario_nfe", true);
    c.AgruparItens = logico("notafiscal.agrupar_itens", true);
    c.AgruparItensValorUnitario = logico("notafiscal.agrupar_itens_valor_unitario", true);
    c.ValidarIEHabilitada = logico("notasfiscais.validar_ie_habilitada", true);
    c.CRT = inteiro("parametros.crt", 3);
    // Anything outside 1 to 4 falls back to 3, the same value as the default, so the later steps
    // can rely on the range.
    if (c.CRT < 1 || c.CRT > 4) c.CRT = 3;
    c.AbaterDeson = logico("impostos.abater_icms_deson_basecalc_pis_cofins", true);
    c.AbaterICMS = logico("impostos.abater_icms_basecalc_pis_cofins", true);
    c.MostrarUnidades = inteiro("notafiscal.mostrar_unidades_informacoes_complementares", 0);
    c.STConsumidorFinal = logico("impostos.icms.st.consumidor_final", true);
    c.ConverterCSTNaoContribuinte = logico("impostos.icms.converter_cst_nao_contribuinte", true);
    c.CodAjusteVinculada = textoCfg("efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf", "");
    c.ModoISSQN = inteiro("nfse.tipo_arredondamento_issqn", 0);
    c.SepararTelefone = logico("pessoas.separar_telefone_fax", true);
    c.Texto5929 = TDMCFOP::TextoObservacao5929(bd);
    // Asks the system table whether NF_PAGAMENTOS has the column CNPJ_RECEBEDOR. GravarPagamentos
    // picks its insert by the answer, because naming a column the table lacks would fail when the
    // statement is prepared.
    int colunas = 0;
    ConsultarLinhas(
        "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NF_PAGAMENTOS' and "
        "RDB$FIELD_NAME = 'CNPJ_RECEBEDOR'",
        nullptr, [&](TIBSQL& q) { colunas = q.Fields(0)->AsInteger(); }, bd);
    c.PagamentoComRecebedor = colunas > 0;
}

TDMNotaFiscal::TDMNotaFiscal(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados), FConfig(std::make_unique<TConfig>()) {
    SetName("DMNotaFiscal");
    lerConfiguracoes();
}

// During a generation the settings come from the snapshot that PrepararContexto took; outside one
// each call reads the database.
std::string TDMNotaFiscal::lerTexto(const std::string& Chave, const std::string& Padrao) {
    if (FConfiguracoes) {
        auto it = FConfiguracoes->find(Chave);
        // A row whose value equals its own stored default counts as not configured, and the
        // default of the caller wins: VALOR "0" with VALOR_PADRAO "0" and a Padrao of "1" returns
        // "1".
        if (it != FConfiguracoes->end()) return it->second.first == it->second.second ? Padrao : it->second.first;
    }
    std::string v;
    LerConfiguracao(Chave, Padrao, true, v, FBancoDados);
    // The value is kept with a second part that is not a real default, so that the comparison
    // above does not take it for an unconfigured setting. Later calls in the same generation then
    // get the value as it was read here, whatever default they pass.
    if (FConfiguracoes) (*FConfiguracoes)[Chave] = {v, std::string("\x01")};
    return v;
}

// True only for a whole number other than zero. A text that is not a number is false, even when
// Padrao is true.
bool TDMNotaFiscal::lerLogico(const std::string& Chave, bool Padrao) {
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(lerTexto(Chave, Padrao ? "1" : "0")), n) && n != 0;
}

// Here a text that is not a number gives back Padrao, unlike lerLogico.
int TDMNotaFiscal::lerInteiro(const std::string& Chave, int Padrao) {
    return rtl::StrToIntDef(rtl::Trim(lerTexto(Chave, rtl::IntToStr(Padrao))), Padrao);
}


// The module's transaction and work queries, kept from one generation to
// the next (a query whose text comes out the same is not prepared again).
struct TDMNotaFiscal::TGeracao {
    // Declared first because the command object and the queries below take its address: members
    // are built in this order and destroyed in the reverse one, so the transaction exists for as
    // long as they do.
    db::TIBTransaction tr;
    TComando cmd;
    db::TIBQuery origem, itens, especificos, pag, fat, parc, tx, ref, importacao;
    std::unordered_map<const db::TIBQuery*, std::string> textos;   // the text each query holds

    explicit TGeracao(db::TIBDatabase* bd)
        : cmd(bd, &tr), origem(bd, &tr), itens(bd, &tr), especificos(bd, &tr), pag(bd, &tr),
          fat(bd, &tr), parc(bd, &tr), tx(bd, &tr), ref(bd, &tr), importacao(bd, &tr) {
        tr.SetDefaultDatabase(bd);
        // With nowait a row locked by another transaction raises an error at once, which
        // ReservarNumero turns into its message about the number being in use. With read_committed
        // each statement sees what others have committed meanwhile, which the second check of the
        // number depends on.
        tr.Params().SetText("read_committed\nrec_version\nnowait");
    }

    // Opens a query for reading. The order matters: the text is set first because the parameters
    // come from it, then the sources are bound, then extra adds the values particular to this
    // query, and only then is it opened.
    void abrir(db::TIBQuery& q, const std::string& sql, const TOrigens& o,
               const std::function<void(db::TParams&)>& extra = {}) {
        q.Close();
        std::string& ultimo = textos[&q];
        // Setting the text, even to the same words, would cost a new preparation. The comparison
        // keeps the query prepared from one note to the next when its text does not change.
        if (ultimo != sql) {
            q.SQL().SetText(sql);
            ultimo = sql;
        }
        o.Atribuir(q.Params());
        if (extra) extra(q.Params());
        q.Open();
    }
    TIBSQL& sql(const std::string& texto, const TOrigens* o = nullptr) {
        TIBSQL& q = cmd.Preparado(texto);
        if (o) o->Atribuir(q.Params());
        return q;
    }
};

// ---- Numbering -----------------------------------------------------------------

std::string TDMNotaFiscal::ChaveProximoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF) {
    // Mode 0 keeps one sequence per model, mode 1 one for entries and one for exits. Model "55",
    // series "1", an entry and mode 1 give "notafiscal.proximo_numero_entrada_55_1"; series "0"
    // adds no suffix. Reading, writing and locking the number all build the key here, so they meet
    // on the same row. A mode that is not a number raises an error.
    const int m = rtl::StrToInt(rtl::Trim(lerTexto("notafiscal.sequencia_numeracao_" + Modelo, "0")));
    std::string chave;
    if (m == 0)
        chave = "notafiscal.proximo_numero_" + Modelo;
    else if (m == 1)
        chave = std::string(TipoNotaFiscal(TipoNF).Tipo == 'E' ? "notafiscal.proximo_numero_entrada_"
                                                               : "notafiscal.proximo_numero_saida_") +
                Modelo;
    if (Serie != "0") chave += "_" + Serie;
    return chave;
}

// Reads the table directly and not the snapshot, so the number offered is the current one. Without
// a row, or with a value that is not a number, the sequence starts at 1.
int TDMNotaFiscal::LerConfiguracaoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF) {
    const std::string chave = ChaveProximoNumero(Modelo, Serie, TipoNF);
    int n = 1;
    bool achou = false;
    ConsultarLinhas(
        "select VALOR from CONFIGURACAO where NOME = :NOME",
        [&](TIBSQL& q) { q.ParamByName("NOME")->SetAsString(chave); },
        [&](TIBSQL& q) {
            achou = true;
            n = rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 1);
        },
        FBancoDados);
    return achou ? n : 1;
}

// Within a transaction an error reaches the caller; without one the number is stored in a
// transaction of its own.
void TDMNotaFiscal::SetProximoNumero(const std::string& Modelo, const std::string& Serie,
                                     db::TIBTransaction* Transacao, int Proximo, int TipoNF) {
    const std::string chave = ChaveProximoNumero(Modelo, Serie, TipoNF);
    static const char* const sql =
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, :VALOR, '0') "
        "matching (NOME)";
    auto gravar = [&](TIBSQL& q) {
        // The statement kept by the generation arrives already prepared and must keep its text;
        // the other two callers hand over an empty one.
        if (!q.Prepared()) q.SQL().SetText(sql);
        q.ParamByName("NOME")->SetAsString(chave);
        q.ParamByName("VALOR")->SetAsString(rtl::IntToStr(Proximo));
        q.ExecQuery();
        q.Close();
        return 0;
    };
    if (Transacao) {
        // Inside a generation: an error rolls the note back with it.
        if (FGeracao && Transacao == &FGeracao->tr) {
            gravar(FGeracao->cmd.Preparado(sql));
            return;
        }
        TIBSQL q(FBancoDados, Transacao);
        gravar(q);
        return;
    }
    // Here a failure is only written to the log, and the caller is not told that the next number
    // was not stored.
    try {
        NaTransacaoPropria(FBancoDados, gravar);
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string("E"), std::string("TDMNotaFiscal"),
                                                 std::string("SetProximoNumero"), std::string(e.what())}));
    }
}

// Tells whether the number follows the highest smaller one of its model and series, and otherwise
// leaves the decision to the user.
bool TDMNotaFiscal::VerificarUltimoNumero(const std::string& Modelo, const std::string& Serie, int Numero,
                                          int IdAtual) {
    // Stays 0 when there is no smaller number, so the first note of a series passes with number 1.
    // IdAtual leaves the note being edited out of the search; 0 leaves out none.
    int anterior = 0;
    ConsultarLinhas(
        "select coalesce(max(NUMERO), 0) from NOTASFISCAIS where MODELO = :MODELO and SERIE = :SERIE and "
        "NUMERO < :NUMERO and (:ID = 0 or ID_NOTAFISCAL <> :ID)",
        [&](TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("ID")->SetAsInteger(IdAtual);
        },
        [&](TIBSQL& q) { anterior = q.Fields(0)->AsInteger(); }, FBancoDados);
    // The numbers of model "3R" also live in the RPS columns of the "3E" notes. The higher of the
    // two results counts as the previous number.
    if (Modelo == "3R")
        ConsultarLinhas(
            "select coalesce(max(RPS_NUMERO), 0) from NOTASFISCAIS where MODELO = '3E' and RPS_SERIE = :SERIE and "
            "RPS_NUMERO < :NUMERO and (:ID = 0 or ID_NOTAFISCAL <> :ID)",
            [&](TIBSQL& q) {
                q.ParamByName("SERIE")->SetAsString(Serie);
                q.ParamByName("NUMERO")->SetAsInteger(Numero);
                q.ParamByName("ID")->SetAsInteger(IdAtual);
            },
            [&](TIBSQL& q) { anterior = std::max(anterior, q.Fields(0)->AsInteger()); }, FBancoDados);
    // Number 105 passes when the previous is 104; when it is 102 the question below appears.
    if (Numero - 1 == anterior) return true;
    const bool ok = Confirmar(rtl::Format("ATENÇÃO!\r\rNúmero da nota fiscal a gerar parece estar fora da sequência."
                                          "\r\rModelo: %s\rSérie: %s\rNúmero anterior: %d\r\rConfirma a geração da "
                                          "nota fiscal com número %d?",
                                          {Modelo, Serie, anterior, Numero}),
                              true);
    // The answer is logged either way, with the number and the one found before it.
    GravarLog(rtl::Format("VerificarUltimoNumero: [%d]  %s-%s-%d / %d [%s]",
                          {IdAtual, Modelo, Serie, Numero, anterior, std::string(ok ? "Confirmado" : "Cancelado")}));
    return ok;
}

// Throws when the number is already taken. A generation calls it twice: early, to stop before the
// items are read, and again in ReservarNumero once the sequence is locked.
void TDMNotaFiscal::ValidarNumeroNota(const std::string& Modelo, const std::string& Serie, int Numero, int TipoNF,
                                      db::TIBTransaction* Transacao) {
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    // When entries and exits are numbered apart, the same number may exist once in each of them,
    // so the search must include the type.
    const bool porTipo = rtl::StrToInt(rtl::Trim(lerTexto("notafiscal.sequencia_numeracao_" + Modelo, "0"))) == 1;
    // Runs the query where the caller is: on the generation's kept statements, on another
    // transaction with a statement of its own, or without a transaction through ConsultarLinhas.
    // Reading on the generation's transaction lets the check after the lock belong to the same
    // unit of work as the note.
    auto consultar = [&](const std::string& sql, const std::function<void(TIBSQL&)>& par,
                         const std::function<void(TIBSQL&)>& linha) {
        if (Transacao && FGeracao && Transacao == &FGeracao->tr) {
            TIBSQL& q = FGeracao->cmd.Preparado(sql);
            par(q);
            for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
            q.Close();
        } else if (Transacao) {
            TIBSQL q(FBancoDados, Transacao);
            q.SQL().SetText(sql);
            par(q);
            for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
            q.Close();
        } else {
            ConsultarLinhas(sql, par, linha, FBancoDados);
        }
    };
    int quantos = 0;
    consultar(
        std::string("select count(*) from NOTASFISCAIS where MODELO = :MODELO and SERIE = :SERIE and NUMERO = :NUMERO") +
            (porTipo ? " and TIPO = :TIPO" : ""),
        [&](TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            if (porTipo) q.ParamByName("TIPO")->SetAsString(std::string(1, tipo.Tipo));
        },
        [&](TIBSQL& q) { quantos = q.Fields(0)->AsInteger(); });
    if (quantos > 0)
        throw rtl::Exception(rtl::Format("Nota Fiscal já existe.\r\rModelo: %s\rSérie: %s\rNúmero: %7.7d",
                                         {Modelo, Serie, Numero}));
    if (Modelo == "3R") {
        // -1 stands for no row found, because the number read may be 0.
        int nfse = -1;
        consultar(
            "select first 1 NUMERO from NOTASFISCAIS where MODELO = '3E' and RPS_SERIE = :SERIE and RPS_NUMERO = :NUMERO",
            [&](TIBSQL& q) {
                q.ParamByName("SERIE")->SetAsString(Serie);
                q.ParamByName("NUMERO")->SetAsInteger(Numero);
            },
            [&](TIBSQL& q) { nfse = q.Fields(0)->AsInteger(); });
        if (nfse >= 0)
            throw rtl::Exception(rtl::Format("Já existe uma NFS-e vinculada ao RPS informado.\r\rSérie do RPS: %s\r"
                                             "Número do RPS: %d\rNúmero da NFS-e: %d",
                                             {Serie, Numero, nfse}));
    }
}

// Decides whether a source already linked to notes may receive another. ModelosVinculados is a
// comma-separated list, and one model that does not permit the new note is enough to refuse it.
void TDMNotaFiscal::ValidarNotasOrigem(const std::string& Modelo, const std::string& ModelosVinculados) {
    const int nova = ClasseModelo(Modelo);
    size_t inicio = 0;
    // The comparison includes the end of the text, so an empty list passes through once with an
    // empty model, which is accepted; the break below ends the loop after the last part.
    while (inicio <= ModelosVinculados.size()) {
        const size_t fim = ModelosVinculados.find(',', inicio);
        const std::string m =
            rtl::Trim(ModelosVinculados.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        const int classe = ClasseModelo(m);
        // A source with a goods note accepts only a service note, one with a consumer document
        // accepts anything but another of its class, and one with a service note anything but
        // another service note. For a new "55" the list "65" passes and "55,65" is refused at its
        // first entry. An unknown model blocks nothing.
        const bool permite = classe == 0 ? nova == 2 : classe == 1 ? nova != 1 : classe == 2 ? nova != 2 : true;
        if (!m.empty() && !permite)
            throw rtl::Exception("Já existe nota fiscal autorizada ou em edição para a origem selecionada");
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
}

// With a CFOP the text is the one registered for it, and it stays empty when the CFOP is not
// registered. Without one it comes from the setting of the note's kind, whose default is in the
// table of kinds.
std::string TDMNotaFiscal::NaturezaOperacao(int TipoNF, int CFOP) {
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    std::string r;
    if (CFOP != 0) {
        ConsultarLinhas(
            "select NATUREZA_OPERACAO from CFOP where CFOP = :CFOP",
            [&](TIBSQL& q) { q.ParamByName("CFOP")->SetAsInteger(CFOP); },
            [&](TIBSQL& q) { r = q.Fields(0)->AsString(); }, FBancoDados);
        return r;
    }
    return lerTexto(std::string("notasfiscais.natureza_operacao.") + tipo.ChaveNatureza, tipo.NaturezaPadrao);
}

// ---- The generation --------------------------------------------------------------

namespace {

// The fields of an open query by the names written in the code (a note reads
// some sixty per item).
using TCampos = db::TCamposPorNome;

// A source item as the computations take it (goods and services alike).
TItemCalculo lerItemCalculo(TCampos& F) {
    // Reads the current row, so the caller positions the query first. Null amounts and rates
    // become zero.
    TItemCalculo c;
    c.PRODUTO = texto(F("PRODUTO"));
    c.TIPO = F("TIPO")->IsNull() ? 0 : F("TIPO")->AsInteger();
    c.COMBUSTIVEL = F("COMBUSTIVEL")->AsInteger();
    c.VALOR_TOTAL = moeda(F("VALOR_TOTAL"));
    c.VALOR_FRETE = moeda(F("VALOR_FRETE"));
    c.VALOR_SEGURO = moeda(F("VALOR_SEGURO"));
    c.VALOR_DESPESAS = moeda(F("VALOR_DESPESAS"));
    c.VALOR_DESCONTO = moeda(F("VALOR_DESCONTO"));
    c.QUANTIDADE = exato(F("QUANTIDADE"));
    // A null factor means one taxable unit per unit sold. Zero would wipe out the quantity that
    // GravarDependentesItem obtains by multiplying with it.
    c.FATOR_CONVERSAO = F("FATOR_CONVERSAO")->IsNull() ? V(1) : exato(F("FATOR_CONVERSAO"));
    c.ICMS_CST = texto(F("ICMS_CST"));
    c.CSOSN = texto(F("CSOSN"));
    c.ALIQUOTA = exato(F("ALIQUOTA"));
    c.ICMS_REDUCAO_BC = exato(F("ICMS_REDUCAO_BC"));
    c.ICMS_DIFERIMENTO = exato(F("ICMS_DIFERIMENTO"));
    c.ALIQUOTA_ST = exato(F("ALIQUOTA_ST"));
    c.ICMS_MARGEM_ST = exato(F("ICMS_MARGEM_ST"));
    c.ICMS_REDUCAO_BC_ST = exato(F("ICMS_REDUCAO_BC_ST"));
    c.FCP = exato(F("FCP"));
    c.ICMS_DIFERIMENTO_FCP = exato(F("ICMS_DIFERIMENTO_FCP"));
    c.FCP_ST = exato(F("FCP_ST"));
    c.ALIQUOTA_DESON_ICMS_ST = exato(F("ALIQUOTA_DESON_ICMS_ST"));
    // The reasons stay optional, because no reason and reason 0 are different things: GravarItem
    // writes null back for an empty one.
    if (!F("ICMS_MOTIVO_DESON")->IsNull()) c.ICMS_MOTIVO_DESON = F("ICMS_MOTIVO_DESON")->AsInteger();
    if (!F("ICMS_MOTIVO_DESON_ST")->IsNull()) c.ICMS_MOTIVO_DESON_ST = F("ICMS_MOTIVO_DESON_ST")->AsInteger();
    c.IPI_CST = texto(F("IPI_CST"));
    c.IPI = exato(F("IPI"));
    c.PIS_CST = texto(F("PIS_CST"));
    c.COFINS_CST = texto(F("COFINS_CST"));
    c.PIS_ALIQUOTA = exato(F("PIS_ALIQUOTA"));
    c.COFINS_ALIQUOTA = exato(F("COFINS_ALIQUOTA"));
    c.ALIQUOTA_ADREM = exato(F("ALIQUOTA_ADREM"));
    c.ALIQUOTA_ADREM_RET = exato(F("ALIQUOTA_ADREM_RET"));
    return c;
}

}  // namespace

// One generation of a note: its arguments, what its steps share, and the
// steps in the order they run (each step reads what the earlier ones left).
struct TDMNotaFiscal::TPassosGeracao {
    // The company.
    struct TEmpresa {
        std::string UF, Cidade, SUFRAMA, CNPJCPF, Logradouro, Numero, Complemento, Bairro, CEP;
        std::string GetUF() const { return UF; }
        std::string GetCidade() const { return Cidade; }
        std::string GetSUFRAMA() const { return SUFRAMA; }
        std::string GetCNPJCPF() const { return CNPJCPF; }
        std::string GetLogradouro() const { return Logradouro; }
        std::string GetNumero() const { return Numero; }
        std::string GetComplemento() const { return Complemento; }
        std::string GetBairro() const { return Bairro; }
        std::string GetCEP() const { return CEP; }
    };
    // Every item's values with its CFOP (the totals come before the header).
    struct TItem {
        // c is the item as read and v what CalcularItem makes of it. v is filled in a second pass,
        // after all the items have been read, and until then only the codes and texts of the item
        // can be used.
        TItemCalculo c;
        TValoresItem v;
        int cfop = 0;
        // Set after the calculation. It moves the FCP of the item from its main row to the row of
        // the destination state.
        bool difal = false;
        std::string descricao, ncm, exIpi, cest, unidade, unidadeTributavel, numeroSerie, codigoBarras,
            gtinTributavel, informacoes, codAjuste, ipiCodEnq;
        // The quantity, factor and price as doubles, for the unit prices, which are divisions and
        // need more decimals than an amount in currency.
        double quantidade = 0, fator = 1, valorUnitario = 0;
        int texto = 0, modalidade = 0, modalidadeST = 0, motivoRedAdrem = 0;
        V redAdrem, cargaTributaria, aliquota, reducao;
    };
    struct TServicoLido {
        // One entry per service at the same index as in servs and vservs. The three lists have to
        // grow together, since GravarServicos pairs them by position.
        std::string descricao, unidade, ncm, lst, nbs;
        Currency quantidade, valorUnitario;
        V carga;
    };

    // Keeps references to the arguments of GerarNotaFiscal, so the object must not outlive that
    // call. FGeracao has to exist already, because it is dereferenced here.
    TPassosGeracao(TDMNotaFiscal& dm, const TTipoNotaFiscal& tipo, const std::string& Modelo, const std::string& Serie,
                   int TipoNF, int CFOP, const std::string& Natureza, const std::vector<std::string>& Origens,
                   int Numero, int Destinacao, int DestinoOperacao, int Presenca, int Frete, double AliquotaFunrural,
                   rtl::TDateTime DataEmissao, rtl::TDateTime DataSaida, const TDadosAdicionais& Dados,
                   const TOpcoesNotaFiscal& Opcoes)
        : dm(dm), tipo(tipo), Modelo(Modelo), Serie(Serie), TipoNF(TipoNF), CFOP(CFOP), Natureza(Natureza),
          Origens(Origens), Numero(Numero), Destinacao(Destinacao), DestinoOperacao(DestinoOperacao),
          Presenca(Presenca), Frete(Frete), AliquotaFunrural(AliquotaFunrural), DataEmissao(DataEmissao),
          DataSaida(DataSaida), Dados(Dados), Opcoes(Opcoes), cfg(*dm.FConfig), bd(dm.FBancoDados),
          g(*dm.FGeracao), cmd(g.cmd), FCtx(dm.FCtx), O(g.origem), F(g.itens),
          notaMercadorias(Modelo == "55" || Modelo == "01") {}
    // The settings' snapshot ends with the generation.
    ~TPassosGeracao() { dm.FConfiguracoes = nullptr; }
    // A copy would clear the snapshot pointer of the module when destroyed, while the original
    // still reads through it.
    TPassosGeracao(const TPassosGeracao&) = delete;
    TPassosGeracao& operator=(const TPassosGeracao&) = delete;

    // 2-7: the generation context and the checks, before anything is written.
    void PrepararContexto();
    // 8-13: the one source header, the recipient and the linked notes.
    void LerOrigem();
    // The goods and service items with their values, and the note's totals
    // (which the header carries).
    void CalcularItens();
    // 14: the number held for this transaction, and the note's id.
    void ReservarNumero();
    // 15: the header row.
    void GravarCabecalho();
    // 16: delivery place, transporter and intermediary.
    void GravarEntregaTransporte();
    // 17: the import declaration of an entry.
    void LerImportacao();
    // 18: the goods items: each row, the ICMS adjustments it brings and its
    // dependent rows.
    void GravarItens();
    void GravarItem(const TItem& it, int numeroItem);
    void SomarAjustesICMS(const TItem& it);
    void GravarDependentesItem(const TItem& it, int numeroItem, std::map<int, bool>& cfopsComTexto);
    // 19: the service items, one row each or one unified row.
    void GravarServicos();
    // 20: payments, invoice and instalments.
    void GravarPagamentos();
    // 21: texts and the ICMS adjustment rows.
    void GravarTextos();
    // 22: referenced processes, documents and notes.
    void GravarReferencias();
    // 23: the sources point at the note.
    void VincularOrigens();
    // 24: the service orders billed with the note.
    void FaturarOrdensServico();
    // 26: the audit row.
    void GravarAuditoria();

    // Every row of a statement on the generation's transaction.
    void linhas(const char* sql, const std::function<void(TIBSQL&)>& linha);
    // A rate setting (its default written as text).
    V taxaCfg(const std::string& chave, const V& padrao);
    // The state of the tax rules and the note's CFOP, where a query asks.
    void parUF(db::TParams& p);
    // A text of the register attached to the note (once).
    void textoNota(int codigo);
    // The first text of a tax rule (0 for none), read once per rule.
    int primeiroTexto(const db::TField* regra);
    // Rates pass through cur before they are written, so the row holds them with the decimals of
    // Currency and not the exact value used in the computation.
    static void taxa(db::TParam& p, const V& v) { p.SetAsCurrency(cur(v)); }

    TDMNotaFiscal& dm;
    const TTipoNotaFiscal& tipo;
    const std::string& Modelo;
    const std::string& Serie;
    const int TipoNF, CFOP;
    const std::string& Natureza;
    const std::vector<std::string>& Origens;
    const int Numero, Destinacao, DestinoOperacao, Presenca, Frete;
    const double AliquotaFunrural;
    const rtl::TDateTime DataEmissao, DataSaida;
    const TDadosAdicionais& Dados;
    const TOpcoesNotaFiscal& Opcoes;
    TConfig& cfg;
    db::TIBDatabase* bd;
    TGeracao& g;
    TComando& cmd;
    TContextoCalculo& FCtx;

    // The module reads through a pointer to this map while the object lives, which is why the
    // destructor resets that pointer.
    std::map<std::string, std::pair<std::string, std::string>> configuracoes;
    TEmpresa parametros;
    // ufTributacao is the state whose tax rules apply. It may hold the placeholder "XX" until
    // LerOrigem replaces it by the recipient's state.
    std::string ufEmpresa, ufTributacao;
    // These two are empty until PrepararContexto and LerOrigem fill them. The later steps
    // dereference them without a test, so they cannot run earlier.
    std::optional<TOrigens> origensLidas;
    std::optional<TConsultasNotaFiscal> consultas;
    bool localEntregaPresencial = true, difalNaoContribuinte = true;
    TCampos O, F;
    bool referenciaConsumidor = false;
    std::vector<TItem> itens;
    // Kind 0: the value the note carries of each sale (read with the items' sums).
    std::vector<std::pair<int, Currency>> partesVendas;
    // servs, vservs and lidos describe the same services by the same index: the values read, the
    // values computed and the texts.
    std::vector<TItemCalculo> servs;
    std::vector<TValoresServico> vservs;
    std::vector<TServicoLido> lidos;
    bool unificar = false;
    std::string textoUnificado;
    TTotaisNota tot;
    // Zero until ReservarNumero draws it; every row of the note carries it.
    int id = 0;
    // The control numbers of the sales, built by GravarCabecalho and used again for the
    // intermediary's row.
    std::string controles;
    bool comImportacao = false;
    std::vector<TAjusteICMS> ajustes;
    std::unordered_map<int, int> textosRegra;
    const bool notaMercadorias;
};


// The statement is shared by its text, so the function passed in must not run the same SQL again
// while the rows are still being read.
void TDMNotaFiscal::TPassosGeracao::linhas(const char* sql, const std::function<void(TIBSQL&)>& linha) {
    TIBSQL& q = g.cmd.Preparado(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
    q.Close();
}

// The default is given to lerTexto in the written form of a setting: 17.5 becomes "17,5". An empty
// or unreadable value counts as zero.
V TDMNotaFiscal::TPassosGeracao::taxaCfg(const std::string& chave, const V& padrao) {
    const std::string v = dm.lerTexto(chave, rtl::StringReplace(padrao.Zero() ? "0"
                                                                           : rtl::DoubleToShortest(padrao.ToDouble()),
                                                             ".", ",", rtl::rfReplaceAll));
    try {
        return V::Texto(rtl::Trim(v).empty() ? "0" : v);
    } catch (const rtl::EConvertError&) {
        return V();
    }
}

// Binds only what the statement asks for, so it can serve the query of the items and that of the
// texts alike.
void TDMNotaFiscal::TPassosGeracao::parUF(db::TParams& p) {
    if (db::TParam* u = p.FindParam("UF_TRIBUTACAO")) u->SetAsString(ufTributacao);
    if (db::TParam* c = p.FindParam("CFOP_NOTA")) c->SetAsInteger(CFOP);
}

// A code of zero or less means no text. The note's id comes from the value set for the header, so
// the header has to be written first. The statement has no matching clause and goes by the primary
// key, so attaching the same text twice leaves one row.
void TDMNotaFiscal::TPassosGeracao::textoNota(int codigo) {
    if (codigo <= 0) return;
    cmd["TEXTO"].SetAsInteger(codigo);
    cmd.Executar("update or insert into NOTASFISCAIS_TEXTOS (ID_NOTAFISCAL, TEXTO) values (:ID_NOTAFISCAL, :TEXTO)");
}

// The lowest text code of the rule, or 0 for a null rule or one without texts. The 0 is remembered
// too, so a rule without texts is not asked for again at the next item.
int TDMNotaFiscal::TPassosGeracao::primeiroTexto(const db::TField* regra) {
    if (regra->IsNull()) return 0;
    const auto [i, novo] = textosRegra.try_emplace(regra->AsInteger(), 0);
    if (novo) {
        TIBSQL& q = g.cmd.Preparado("select min(TEXTO) from TRIBUTACOES_OBSFISCAL where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsInteger(i->first);
        q.ExecQuery();
        if (!q.Eof() && !q.Fields(0)->IsNull()) i->second = q.Fields(0)->AsInteger();
        q.Close();
    }
    return i->second;
}

// Gathers what the later steps need and refuses bad arguments while nothing has been written yet.
void TDMNotaFiscal::TPassosGeracao::PrepararContexto() {
    // The settings as they stand when the generation starts, read at once
    // (those of the groups it reads; any other is read when asked for).
    linhas("select NOME, VALOR, VALOR_PADRAO from CONFIGURACAO where NOME starting with 'notafiscal.' or NOME "
           "starting with 'notasfiscais.' or NOME starting with 'impostos.' or NOME starting with 'nfse.' or NOME "
           "starting with 'nfce.' or NOME starting with 'os.' or NOME starting with 'tributacoes.'",
           [&](TIBSQL& q) {
               configuracoes[q.Fields(0)->AsString()] = {q.Fields(1)->AsString(), q.Fields(2)->AsString()};
           });
    // From here until the object is destroyed lerTexto answers from this map, so one generation
    // works with one set of values even if a setting changes meanwhile.
    dm.FConfiguracoes = &configuracoes;
    linhas("select CI.UF, CI.CIDADE, PA.SUFRAMA, PA.CNPJ, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP "
           "from PARAMETROS PA inner join ENDERECOS EN on (EN.ID = PA.ENDERECO) inner join CIDADES CI on "
           "(CI.CODIGO = EN.CIDADE) where PA.EMPRESA = 1",
           [&](TIBSQL& q) {
               // The order of these pointers has to follow the order of the columns in the query
               // above, as the values are copied by position.
               std::string* campos[] = {&parametros.UF,          &parametros.Cidade,     &parametros.SUFRAMA,
                                        &parametros.CNPJCPF,     &parametros.Logradouro, &parametros.Numero,
                                        &parametros.Complemento, &parametros.Bairro,     &parametros.CEP};
               for (int i = 0; i < 9; ++i) *campos[i] = q.Fields(i)->IsNull() ? std::string() : q.Fields(i)->AsString();
           });
    ufEmpresa = parametros.GetUF();
    // The context belongs to the module and survives from the note before. Starting from a new one
    // drops values that only some kinds of note set, such as the specific freight.
    FCtx = TContextoCalculo();
    FCtx.Tipo = tipo.Tipo;
    FCtx.TipoNF = TipoNF;
    FCtx.Modelo = Modelo;
    FCtx.Destinacao = Destinacao;
    FCtx.DataEmissao = DataEmissao;
    FCtx.CFOP = CFOP;
    FCtx.AgregarServicoEspecifico = Opcoes.AgregarServicoEspecifico;
    FCtx.CRT = cfg.CRT;
    FCtx.UFEmpresa = ufEmpresa;
    // The rate is taken only for the entry kinds 5, 6, 7 and 9. Elsewhere it stays zero, whatever
    // the caller passes, and so do the columns computed from it.
    FCtx.Funrural = (TipoNF == 5 || TipoNF == 6 || TipoNF == 7 || TipoNF == 9) ? V::Decimal(AliquotaFunrural) : V();
    FCtx.NFSeOptanteSimplesNacional = dm.lerLogico("nfse.optante_simples_nacional", false);
    FCtx.NFSeGerarBaseCalcSimplesNacional =
        dm.lerLogico("nfse.optante_simples_nacional.gerar_basecalc", false);
    if (Serie.size() > 4) throw rtl::Exception("Série " + Serie + " inválida");
    // An early check, to stop before the items are read and computed. It does not hold the number;
    // ReservarNumero does that and checks again.
    dm.ValidarNumeroNota(Modelo, Serie, Numero, TipoNF, &g.tr);
    // Destination 1 is the company's own state and 3 is abroad. For any other the state is not
    // known yet and "XX" holds its place until the recipient has been read.
    ufTributacao = DestinoOperacao == 1 ? ufEmpresa : DestinoOperacao == 3 ? "EX" : "XX";
    FCtx.PIS = taxaCfg("impostos.pis", V());
    FCtx.COFINS = taxaCfg("impostos.cofins", V());
    FCtx.IPIImportacao = taxaCfg("impostos.ipi_importacao", V());
    FCtx.SN = taxaCfg("impostos.sn", V());
    FCtx.AliquotaDesoneracao = taxaCfg("tributacoes.aliquota_desoneracao", V::Texto("17,5"));
    FCtx.STConsumidorFinal = cfg.STConsumidorFinal;
    FCtx.ConverterCSTNaoContribuinte = cfg.ConverterCSTNaoContribuinte;
    FCtx.AbaterICMSBasePISCOFINS = cfg.AbaterICMS;
    FCtx.AbaterICMSDesonBasePISCOFINS = cfg.AbaterDeson;
    FCtx.ModoArredondamentoISSQN = cfg.ModoISSQN;
    FCtx.CalculoReversoDesonICMS = cfg.ReversoDeson;
    FCtx.CalculoReversoICMSST = cfg.ReversoST;
    FCtx.CalculoReversoIPI = cfg.ReversoIPI;
    FCtx.DescontoAdicionalSUFRAMA = cfg.DescontoSuframa;
    // These functions capture the database pointer by value and not this object, because they stay
    // in the module's context after the steps are gone.
    FCtx.AliquotaInterestadual = [bd = bd](const std::string& o, const std::string& d, int origem, rtl::TDateTime data) {
        return AliquotaInterestadual(o, d, origem, data, bd);
    };
    FCtx.AliquotaInternaDestino = [bd = bd](const std::string& produto, const std::string& uf) {
        TAliquotaDestino r;
        r.Interna = AliquotaInternaDestino(produto, uf, r.Reducao, r.FCP, bd);
        return r;
    };
    FCtx.PercentualPartilhaDestino = [bd = bd](rtl::TDateTime data) { return PercentualPartilhaDestino(data, bd); };
    FCtx.LerCSTEntrada = [bd = bd](const std::string& chave, const std::string& padrao) {
        std::string v;
        LerConfiguracao(chave, padrao, true, v, bd);
        return v;
    };

    // The sources, checked before any query: whole numbers, bound as values.
    const TOrigens& origens = origensLidas.emplace(TipoNF, Origens);
    // An empty list would give a condition without parameters, which no query could run.
    if (origens.Vazia()) throw rtl::Exception("Nenhum registro selecionado");
    // The plain conversion cannot fail here, because TOrigens has already rewritten the values as
    // numbers.
    if (TipoNF == 0)
        for (const std::string& o : origens.Valores()) TDMVendas::VerificarParcelamento(std::stoi(o), bd);
    localEntregaPresencial = dm.lerLogico("notasfiscais.gerar_local_entrega_v_cf_nc_uf", true);
    difalNaoContribuinte =
        dm.lerLogico("impostos.calcular_icms_difal_nao_contribuinte", true);
}

// Reads the one header row that all the sources must agree on, and completes the context with the
// recipient's data. The query stays open on that row: the header, transporter and instalment steps
// read from it later.
void TDMNotaFiscal::TPassosGeracao::LerOrigem() {
    const TOrigens& origens = *origensLidas;
    // Tested before the queries are built, since their text depends on whether the state is
    // already known or has to come from the recipient.
    const bool ufFixa = ufTributacao != "XX";
    const TConsultasNotaFiscal& sqls = consultas.emplace(TConsultasNotaFiscal{TipoNF, origens, ufFixa, CFOP != 0});
    g.abrir(g.origem,
            sqls.Origem(rtl::StrToIntDef(rtl::Trim(dm.lerTexto("notafiscal.destinatario_nf_conta_receber", "1")), 0),
                        ModeloServico(Modelo), Opcoes.IncluirServicos),
            origens);
    // All rows are fetched first, as the count below must cover the whole result and not just the
    // rows read so far.
    g.origem.FetchAll();
    if (g.origem.IsEmpty()) throw rtl::Exception("Nenhum registro selecionado");
    // Sources that differ in recipient, kind, transporter or linked note come back as separate
    // rows, and a note has room for only one of them.
    if (g.origem.RecordCount() > 1)
        throw rtl::Exception("Seleção contém mais de um destinatário, tipo, transportador, tipo de intermediação ou "
                             "com nota fiscal autorizada ou em edição. Não é possível emitir a nota fiscal");
    g.origem.First();
    // The recipient's state replaces the "XX" placeholder. The queries that follow bind it through
    // parUF, so this has to come before the items are read.
    if (!ufFixa) ufTributacao = texto(O("UF_DESTINATARIO"));
    FCtx.UFDestinatario = texto(O("UF_DESTINATARIO"));
    const std::string tipoIE = rtl::Trim(texto(O("TIPO_IE_DESTINATARIO")));
    // Type "2" becomes 1 and type "9" becomes 2; anything else, including blank, becomes 0. The
    // delivery place and the destination state's share depend on this value.
    FCtx.IndicadorIE = tipoIE == "2" ? 1 : tipoIE == "9" ? 2 : 0;
    FCtx.TipoEntrada = rtl::Trim(texto(O("TIPO_ENTRADA")));
    // 10: an entry from abroad takes the import rates.
    if (TConsultasNotaFiscal::Entrada(TipoNF) && ufTributacao == "EX") {
        // The rate already in the context serves as the default, so an entry from abroad keeps the
        // normal rate when no import rate is configured.
        FCtx.PIS = taxaCfg("impostos.pis_importacao", FCtx.PIS);
        FCtx.COFINS = taxaCfg("impostos.cofins_importacao", FCtx.COFINS);
    }
    // 12: the recipient's registration at the authority of the state.
    if (Modelo == "55" && cfg.ValidarIEHabilitada) {
        const std::string ie = rtl::Trim(texto(O("RGIE_DESTINATARIO")));
        std::string nome, situacao;
        // The conditions run from cheap to expensive: without a registration nothing is looked up,
        // and the user is asked only when the lookup does not confirm it. A refusal ends the
        // generation, with nothing written so far.
        if (!ie.empty() && !TDMPessoas::ConsultarIEHabilitada(ufTributacao, ie, nome, situacao, bd) &&
            !Confirmar(rtl::Format("IE do destinatário não está habilitada na SEFAZ. Se você continuar a NFe pode ser "
                                   "denegada.\r\rIE: %s\rNome/Razão Social: %s\rSituação: %s\r\rContinuar?",
                                   {ie, nome, situacao}),
                       true))
            throw rtl::Exception("Processo interrompido pelo usuário");
    }
    referenciaConsumidor = false;
    // The source already has notes. ValidarNotasOrigem throws when they exclude this one;
    // otherwise a consumer document among them marks the note as referring to it.
    if (!O("ID_NOTAFISCAL")->IsNull()) {
        const std::string modelos = texto(O("MODELO_NOTAFISCAL"));
        dm.ValidarNotasOrigem(Modelo, modelos);
        referenciaConsumidor = ContemModeloConsumidor(modelos, ',');
    }
    // These two CFOPs mark the note as referring to consumer documents even when the sources name
    // none. That affects the automatic CFOP, the ICMS adjustments and the referenced keys.
    if (CFOP == 5929 || CFOP == 6929) referenciaConsumidor = true;
    FCtx.Subtotal = moeda(O("SUBTOTAL"));
}

// Reads goods and services from one query, computes each and adds up the note. It writes nothing
// to the database, because the header that carries the totals is the first row to be inserted.
void TDMNotaFiscal::TPassosGeracao::CalcularItens() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    // With this environment variable set and not empty, the text of the item query is written to a
    // file in the Debug folder.
    if (const char* d = std::getenv("QUARV_DEPURAR_SQL"); d && *d) {
        const std::string pasta = PastaDados() + "Debug";
        rtl::ForceDirectories(pasta);
        std::ofstream(pasta + "/SQLItensBase.sql")
            << sqls.Itens(0, Modelo, Opcoes.IncluirServicos, cfg.AgruparItens, cfg.AgruparItensValorUnitario);
    }
    // A service note may carry its services as one row with a line each,
    // whose text may name any column of the items.
    unificar = ModeloServico(Modelo) && dm.lerLogico("notafiscal.unificar_servicos", false);
    // Goods and services come from one reading of the source items, of the
    // columns read below.
    g.abrir(g.itens,
            sqls.Itens(2, Modelo, Opcoes.IncluirServicos, cfg.AgruparItens, cfg.AgruparItensValorUnitario, unificar),
            origens, [this](db::TParams& q) { parUF(q); });
    // In this case the query does not bring the text of the item, and primeiroTexto finds it by
    // the tax rule instead.
    const bool textoPorRegra = sqls.TextoPorRegra(unificar, cfg.AgruparItens);
    // These functions look at the current row of the item query, so the loops below position it
    // with SetRecNo before asking.
    auto incidencia = [&] { return rtl::Trim(texto(F("INCIDENCIA"))); };
    auto servicoProduto = [&] { return F("TIPO")->AsInteger() == 9; };
    const bool incidenciaProduto = TConsultasNotaFiscal::IncidenciaDoProduto(TipoNF);
    // Goods have a blank incidence or "1". Products of type 9 then need IncluirServicos to get
    // onto a goods note, while on a service note they are the only ones accepted.
    auto mercadoria = [&] {
        const std::string i =
            incidenciaProduto ? rtl::Trim(texto(F("INCIDENCIA_PRODUTO"))) : incidencia();
        if (!i.empty() && i != "1") return false;
        return ModeloServico(Modelo) ? servicoProduto() : (Opcoes.IncluirServicos || !servicoProduto());
    };
    // A service is recognised by incidence "2". Only a product of type 9 on a goods note also
    // depends on IncluirServicos.
    auto servico = [&] {
        return incidencia() == "2" && (Opcoes.IncluirServicos || ModeloServico(Modelo) || !servicoProduto());
    };
    if (TipoNF == 0) {
        // A sale's share and its specific services, read with the sales' sums.
        FCtx.FreteEspecifico = moeda(O("VALOR_FRETE_ESPECIFICO"));
        FCtx.SeguroEspecifico = moeda(O("VALOR_SEGURO_ESPECIFICO"));
        FCtx.DespesaEspecifica = moeda(O("VALOR_DESPESA_ESPECIFICA"));
        partesVendas = PartesVendas(texto(O("PARTES_VENDAS")));
    } else {
        // Kinds other than the sale have no such columns in their header and need a query of their
        // own.
        g.abrir(g.especificos, sqls.ServicosEspecificos(), origens);
        FCtx.FreteEspecifico = moeda(g.especificos.FieldByName("VALOR_FRETE"));
        FCtx.SeguroEspecifico = moeda(g.especificos.FieldByName("VALOR_SEGURO"));
        FCtx.DespesaEspecifica = moeda(g.especificos.FieldByName("VALOR_DESPESA"));
    }

    // The rows in the order of the source's items.
    std::vector<int> ordem;
    // When the query does not sort, the rows are ordered here by sale, item and record number. The
    // rows (2,1,1), (1,2,2) and (1,1,3) give the records 3, 2, 1. The record number comes last, so
    // rows with equal numbers keep the order in which they were read.
    if (sqls.OrdemPelosNumeros(cfg.AgruparItens)) {
        std::vector<std::array<int, 3>> numeros;
        for (g.itens.First(); !g.itens.Eof(); g.itens.Next())
            numeros.push_back({F("ORDEM_VENDA")->AsInteger(), F("ORDEM_ITEM")->AsInteger(), g.itens.RecNo()});
        std::sort(numeros.begin(), numeros.end());
        for (const auto& n : numeros) ordem.push_back(n[2]);
    } else {
        for (g.itens.First(); !g.itens.Eof(); g.itens.Next()) ordem.push_back(g.itens.RecNo());
    }

    // Avoids moving the items while the list grows. It is not a limit.
    itens.reserve(128);
    TRegrasCFOP regras{ufEmpresa, FCtx.IndicadorIE, cfg.CFOPST};
    // Gathers the conditions for the destination state's share once, since they concern the note
    // and are the same for all items.
    TCondicoesDIFAL condicoes{TipoNF, Modelo, Destinacao, ufTributacao, ufEmpresa, Presenca, localEntregaPresencial,
                              FCtx.IndicadorIE, DataEmissao, difalNaoContribuinte};
    for (const int r : ordem) {
        g.itens.SetRecNo(r);
        if (!mercadoria()) continue;
        // A null code means that no tax rule was found for the product in this state. The error
        // names both, so that the user knows what to register.
        if (F("ICMS_CST")->IsNull())
            throw rtl::Exception(rtl::Format("Tributação não definida para a UF do remetente/destinatário.\r\r"
                                             "Código do produto: '%s'\rUF do remetente/destinatário: '%s'",
                                             {texto(F("PRODUTO")), FCtx.UFDestinatario}));
        TItem it;
        TItemCalculo& c = it.c;
        c = lerItemCalculo(F);
        // The CFOP is chosen by the codes as the note will carry them, which may differ from those
        // read from the item.
        const TCodigosEfetivos codigos = CodigosEfetivos(c, FCtx);
        int cfopItem = CFOP;
        // A CFOP chosen for the note applies to all its items; the automatic choice is only for
        // notes without one.
        if (cfopItem <= 0)
            cfopItem = CFOPAutomatico(TEntradaCFOP{TipoNF, ufTributacao, referenciaConsumidor, Modelo, Destinacao,
                                                   c.ICMS_MOTIVO_DESON == 7, c.COMBUSTIVEL != 0, doisDigitos(c.TIPO),
                                                   codigos.ICMS_CST},
                                      regras);
        it.cfop = cfopItem;
        it.descricao = texto(F("DESCRICAO"));
        it.ncm = texto(F("NCM"));
        it.exIpi = texto(F("EX_IPI"));
        it.cest = texto(F("CEST"));
        it.unidade = texto(F("UNIDADE"));
        it.unidadeTributavel = texto(F("UNIDADE_TRIBUTAVEL"));
        it.numeroSerie = rtl::Trim(texto(F("NUMERO_SERIE")));
        it.codigoBarras = texto(F("CODIGO_BARRAS"));
        it.gtinTributavel = texto(F("GTIN_TRIBUTAVEL"));
        it.informacoes = rtl::Trim(texto(F("INFORMACOES_ADICIONAIS")));
        it.codAjuste = rtl::Trim(texto(F("COD_AJUSTE")));
        it.ipiCodEnq = texto(F("IPI_COD_ENQ"));
        it.quantidade = F("QUANTIDADE")->AsFloat();
        it.fator = F("FATOR_CONVERSAO")->IsNull() ? 1 : F("FATOR_CONVERSAO")->AsFloat();
        it.valorUnitario = F("VALOR_UNITARIO")->AsFloat();
        // Takes the text from the rule or from the query's own column. 0 means none, and such an
        // item makes no benefit adjustment later.
        it.texto = textoPorRegra ? primeiroTexto(F("REGRA"))
                   : F("TEXTO")->IsNull() ? 0
                                          : F("TEXTO")->AsInteger();
        it.modalidade = F("ICMS_MODALIDADE_BC")->AsInteger();
        it.modalidadeST = F("ICMS_MODALIDADE_BC_ST")->AsInteger();
        it.redAdrem = exato(F("ICMS_RED_ALIQ_ADREM"));
        it.motivoRedAdrem = F("ICMS_MOTIVO_RED_ALIQ_ADREM")->AsInteger();
        // The burden is worked out only for sales and receivables with destination 0. Setting 1
        // takes it from the item and setting 2 from the IBPT table; with any other it stays zero.
        if ((TipoNF == 0 || TipoNF == 8) && Destinacao == 0) {
            if (cfg.OrigemTributos == 1)
                it.cargaTributaria = exato(F("CARGA_TRIBUTARIA"));
            else if (cfg.OrigemTributos == 2)
                it.cargaTributaria = cargaIBPT(c.TIPO, texto(F("NBS")), texto(F("LST")), it.ncm, it.exIpi,
                                               c.ICMS_CST.empty() ? '0' : c.ICMS_CST[0], false);
        }
        it.aliquota = c.ALIQUOTA;
        it.reducao = c.ICMS_REDUCAO_BC;
        // Adds the product's other units to the information of the item.
        if (cfg.MostrarUnidades != 0) {
            std::vector<TUnidadeProduto> unidades;
            // The single parameter appears in both halves of the union, so binding it once covers
            // the main unit and the additional ones.
            TIBSQL& q = db::ConsultaCacheada(*bd, "select UNIDADE, FATOR_UNIDADE from PRODUTOS where CODIGO = :P "
                                                  "union all select UNIDADE, FATOR_UNIDADE from PRODUTOS_UNIDADES "
                                                  "where PRODUTO = :P");
            q.ParamByName("P")->SetAsString(c.PRODUTO);
            for (q.ExecQuery(); !q.Eof(); q.Next())
                unidades.push_back({q.Fields(0)->AsString(), q.Fields(1)->IsNull() ? 1 : q.Fields(1)->AsFloat()});
            q.Close();
            const std::string u = UnidadesProduto(cfg.MostrarUnidades, unidades, c.PRODUTO, it.unidade, it.quantidade,
                                                  it.unidadeTributavel);
            // The line break goes in only when both texts exist, so neither starts nor ends with
            // an empty line.
            it.informacoes = it.informacoes.empty() ? u : u.empty() ? it.informacoes : it.informacoes + "\r\n" + u;
        }
        itens.push_back(std::move(it));
    }
    // The items' values once their shares of the specific services are
    // settled together, to the cent.
    {
        // Pointers into itens: the list must not grow from here on, since that could move its
        // elements.
        std::vector<const TItemCalculo*> calculos;
        for (const TItem& it : itens) calculos.push_back(&it.c);
        // The result has one share per item at the same index. Each share depends on all the
        // items, which is why the values cannot be computed in the loop that reads them.
        const std::vector<TRateioEspecifico> rateios = RatearServicosEspecificos(calculos, FCtx);
        for (size_t i = 0; i < itens.size(); ++i) {
            itens[i].v = CalcularItem(itens[i].c, itens[i].cfop, FCtx, &rateios[i]);
            // Looks at the computed values, so it follows CalcularItem.
            itens[i].difal = ItemComDIFAL(itens[i].v, condicoes);
        }
    }
    const std::string mascaraServico =
        unificar ? dm.lerTexto("notafiscal.unificar_servicos.mascara_item",
                            "<<QyServicos:PRODUTO>> - <<QyServicos:DESCRICAO>> (QTD: <<QyServicos:QUANTIDADE>> VL. "
                            "UNIT: <<Funcoes:MONEY(<<QyServicos:VALOR_UNITARIO>>)>> VL. TOTAL: "
                            "<<Funcoes:MONEY(<<QyServicos:VALOR_TOTAL>>)>>)")
                 : std::string();
    // Goes over the same records a second time for the services, in the same order as the goods.
    for (const int r : ordem) {
        g.itens.SetRecNo(r);
        if (!servico()) continue;
        servs.push_back(lerItemCalculo(F));
        TServicoLido l{texto(F("DESCRICAO")), texto(F("UNIDADE")), texto(F("NCM")), texto(F("LST")),
                       texto(F("NBS")), moeda(F("QUANTIDADE")), moeda(F("VALOR_UNITARIO")), V()};
        if (TipoNF == 0 || TipoNF == 8) {
            // For a service the table is asked with the national rate, and no condition on the
            // destination applies as it does for goods.
            if (cfg.OrigemTributos == 1)
                l.carga = exato(F("CARGA_TRIBUTARIA"));
            else if (cfg.OrigemTributos == 2)
                l.carga = cargaIBPT(9, l.nbs, l.lst, l.ncm, texto(F("EX_IPI")), '0', true);
        }
        lidos.push_back(std::move(l));
        // The mask is filled from the current row of the query, so the line of each service has to
        // be built while its row is positioned.
        if (unificar)
            textoUnificado += (textoUnificado.empty() ? "" : "\r\n") + TextoServicoUnificado(mascaraServico, g.itens);
    }
    // Appends in the order of servs, which keeps the index shared by both lists.
    for (const TItemCalculo& s : servs) vservs.push_back(CalcularServico(s, FCtx));
    // A service note without services cannot be issued. The rest of this block only looks for the
    // reason, to tell the user which rule to change.
    if (ModeloServico(Modelo) && servs.empty()) {
        // A service taken as something else than ISS, by the product's rule
        // for the state whose rules apply (a client of another state) or by
        // the client's or the CFOP's rule before it: the user is told which
        // rule to register.
        const std::string trib = (TipoNF >= 5 && TipoNF <= 7) || TipoNF == 9 ? "TRIB_ENTRADA" : "TRIB_SAIDA";
        for (const int r : ordem) {
            g.itens.SetRecNo(r);
            // The first product of type 9 that did not count as a service provides the message;
            // the following ones are not examined.
            if (!servicoProduto() || incidencia() == "2") continue;
            const std::string produto = texto(F("PRODUTO"));
            const std::string servico = produto + " - " + rtl::Trim(texto(F("DESCRICAO")));
            TIBSQL& q = db::ConsultaCacheada(
                *bd, "select P." + trib + ", T.INCIDENCIA from PRODUTOS_TRIBUTACOES P left join TRIBUTACOES T on "
                     "(T.CODIGO = P." + trib + ") where P.PRODUTO = :P and P.UF = :UF");
            q.ParamByName("P")->SetAsString(produto);
            q.ParamByName("UF")->SetAsString(ufTributacao);
            q.ExecQuery();
            // What the message needs is copied before the query is closed.
            const bool temRegra = !q.Eof();
            const std::string regra = temRegra ? q.Fields(0)->AsString() : std::string();
            const bool regraISS = temRegra && rtl::Trim(q.Fields(1)->AsString()) == "2";
            q.Close();
            // Three cases: no rule for the state, a rule that is not ISS, or a correct rule that
            // the client's or the CFOP's rule overrides. The advice at the end of the message
            // follows the same distinction.
            const std::string motivo =
                !temRegra ? rtl::Format("o serviço %s não tem tributação para a UF %s", {servico, ufTributacao})
                : !regraISS
                    ? rtl::Format("a tributação %s do serviço %s para a UF %s não é de incidência ISS",
                                  {regra, servico, ufTributacao})
                    : rtl::Format("o serviço %s segue a tributação do cliente ou do CFOP da nota, que não é de "
                                  "incidência ISS",
                                  {servico});
            throw rtl::Exception(
                "Nenhum item tributado pelo ISSQN foi localizado na origem informada: " + motivo + ". " +
                (regraISS ? std::string("Cadastre essa tributação com incidência ISS ou retire-a do cliente.")
                          : rtl::Format("Cadastre no produto a tributação da UF %s, de incidência ISS.", {ufTributacao})));
        }
        // Reached when the sources contain no product of type 9 to blame.
        throw rtl::Exception("Nenhum item tributado pelo ISSQN foi localizado na origem informada");
    }
    // The totals take pointers to the items and services, whose lists are complete by now and no
    // longer change.
    std::vector<TItemTotal> totalItens;
    for (const TItem& it : itens) totalItens.push_back({&it.c, &it.v, it.difal});
    std::vector<TServicoTotal> totalServicos;
    for (size_t i = 0; i < servs.size(); ++i) totalServicos.push_back({&servs[i], &vservs[i]});
    tot = TotalizarNota(totalItens, totalServicos, FCtx);
}

// Holds the sequence until the end of the transaction, so that two stations cannot use the same
// number.
void TDMNotaFiscal::TPassosGeracao::ReservarNumero() {
    const std::string chaveNumero = dm.ChaveProximoNumero(Modelo, Serie, TipoNF);
    {
        // Writes the current value back over itself, or "1" when there is no row. What matters is
        // the lock on the row: another generation on the same sequence fails here until this
        // transaction ends.
        TIBSQL& q = g.cmd.Preparado(
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, "
            "coalesce((select VALOR from CONFIGURACAO where NOME = :NOME), '1'), '0') matching (NOME)");
        q.ParamByName("NOME")->SetAsString(chaveNumero);
        try {
            q.ExecQuery();
        } catch (const db::EIBError&) {
            // The database error is replaced by a message that the user can act on, naming the
            // sequence that is in use.
            throw rtl::Exception(rtl::Format("A numeração da nota fiscal (modelo %s, série %s) está em uso por outra "
                                             "estação. Aguarde o término da outra geração e tente novamente.",
                                             {Modelo, Serie}));
        }
        q.Close();
    }
    // Repeated under the lock. Between the first check and the lock, another station may have
    // committed a note with this number, and only now can that no longer happen through the same
    // sequence.
    dm.ValidarNumeroNota(Modelo, Serie, Numero, TipoNF, &g.tr);
    // Called while the number is held and before any row of the note exists. An exception thrown
    // from it ends the generation.
    if (dm.AoReservarNumero) dm.AoReservarNumero();
    // A generator does not take part in the rollback, so a generation that fails after this leaves
    // a gap in the ids, but none in the note numbers.
    id = [&] {
        TIBSQL& q = g.cmd.Preparado("select gen_id(GEN_NOTASFISCAIS_ID, 1) from RDB$DATABASE");
        q.ExecQuery();
        const int r = q.Fields(0)->AsInteger();
        q.Close();
        return r;
    }();
}

// Sets all the values of the header and inserts it. The dependent rows refer to its id, so it
// precedes them.
void TDMNotaFiscal::TPassosGeracao::GravarCabecalho() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    rtl::TDateTime servidor = 0;
    // The server's clock is one of the three that may decide that a date means today.
    linhas("select LOCALTIMESTAMP from RDB$DATABASE", [&](TIBSQL& q) { servidor = q.Fields(0)->AsDateTime(); });
    // A note keeps the instant on its state's clock, as its document carries
    // it: a date of today (the station's, the server's or the state's, which
    // differ near midnight when a machine runs in another zone) is now on
    // that clock, so the books and the document agree on the day and month.
    const rtl::TDateTime agora = AgoraNoFuso(ufEmpresa, TTimeZoneConf());
    auto hoje = [&](rtl::TDateTime data) {
        // station's clock: the day the window offered as the station's today
        return rtl::SameDate(data, agora) || rtl::SameDate(data, rtl::Now()) || rtl::SameDate(data, servidor);
    };
    // For today's date both parts are taken from the same instant on the state's clock. A date in
    // the past or the future keeps only its day and gets a null time, as the hour is not known.
    auto gravar = [&](db::TParam& dia, db::TParam& hora, rtl::TDateTime data) {
        if (!hoje(data)) {
            dia.SetAsDate(static_cast<int>(data));
            hora.Clear();
            return;
        }
        dia.SetAsDate(static_cast<int>(std::floor(agora)));
        hora.SetAsTime(agora - std::floor(agora));
    };
    const bool consumidor = ModeloConsumidor(Modelo);
    // Set once here and kept in the command object for the inserts of all the following steps.
    cmd["ID_NOTAFISCAL"].SetAsInteger(id);
    cmd["SITUACAO"].SetAsInteger(Modelo == "55" || Modelo == "65" || Modelo == "3R" ? 4 : 0);
    // Has a name of its own because the rows of other tables use NUMERO for addresses, instalments
    // and documents.
    cmd["NUMERO_NOTAFISCAL"].SetAsInteger(Numero);
    gravar(cmd["DATA_EMISSAO"], cmd["HORA_EMISSAO"], DataEmissao);
    gravar(cmd["DATA_SAIDA"], cmd["HORA_SAIDA"], DataSaida);
    cmd["MODELO"].SetAsString(Modelo);
    cmd["SERIE"].SetAsString(Serie);
    cmd["TIPO"].SetAsString(std::string(1, tipo.Tipo));
    // A consumer document is written with destination 1, whatever was asked for.
    cmd["DESTINO_OPERACAO"].SetAsInteger(consumidor ? 1 : DestinoOperacao);
    cmd["DESTINACAO_MERCADORIAS"].SetAsInteger(Destinacao);
    cmd["NFE_PRESENCA"].SetAsInteger(Presenca == 6 ? 9 : Presenca);
    // Pairs each parameter of the header with its total. A name must match one in the insert
    // below, or the column would be written as null. The discount includes the SUFRAMA discount,
    // as it does on the items.
    const std::pair<const char*, Currency> totais[] = {
        {"BASECALC_ICMS", tot.BaseICMS},          {"VALOR_ICMS", tot.ValorICMS},
        {"BASECALC_ICMS_SUBST", tot.BaseST},      {"VALOR_ICMS_SUBST", tot.ValorST},
        {"TOTAL_PRODUTOS", tot.Produtos},         {"TOTAL_SERVICOS", tot.Servicos},
        {"VALOR_FRETE", tot.Frete},               {"VALOR_SEGURO", tot.Seguro},
        {"VALOR_DESPESAS", tot.Despesas},         {"VALOR_DESCONTO", tot.Desconto + tot.DescontoSUFRAMA},
        {"VALOR_TOTAL_IPI", tot.IPI},             {"VALOR_TOTAL_IPI_DEVOLUCAO", Currency()},
        {"VALOR_TOTAL_ISSQN", tot.ISSQN},         {"VALOR_TOTAL_PIS", tot.PIS},
        {"VALOR_TOTAL_COFINS", tot.COFINS},       {"VALOR_TOTAL_II", Currency()},
        {"VALOR_TOTAL_CREDITO_SN", tot.CreditoSN}, {"VALOR_ICMS_DESON", tot.ValorICMSDeson},
        {"VALOR_FCP", tot.ValorFCP},              {"VALOR_FCP_ST", tot.ValorFCPST},
        {"VALOR_FCP_UF_DEST", tot.ValorFCPUFDest}, {"VALOR_ICMS_UF_DEST", tot.ValorICMSUFDest},
        {"VALOR_ICMS_UF_REM", tot.ValorICMSUFRem}, {"BASECALC_QTD_ICMS_MONO", tot.BaseQtdMono},
        {"VALOR_ICMS_MONO", tot.ValorMono},       {"BASECALC_QTD_ICMS_MONO_RETEN", tot.BaseQtdMonoReten},
        {"VALOR_ICMS_MONO_RETEN", tot.ValorMonoReten}, {"BASECALC_QTD_ICMS_MONO_RET", tot.BaseQtdMonoRet},
        {"VALOR_ICMS_MONO_RET", tot.ValorMonoRet}, {"VALOR_TOTAL_NOTA", tot.TotalNota}};
    for (const auto& [nome, valor] : totais) cmd[nome].SetAsCurrency(valor);
    cmd["TIPO_PAGAMENTO"].AssignField(*O("TIPO_PAGAMENTO"));
    // The value 5, which here means a note without a transporter's row, is stored as 9, and so is
    // the freight of any consumer document.
    cmd["FRETE_POR_CONTA"].SetAsInteger(consumidor ? 9 : Frete == 5 ? 9 : Frete);
    cmd["PESO_BRUTO"].AssignField(*O("PESO_BRUTO"));
    cmd["PESO_LIQUIDO"].AssignField(*O("PESO_LIQUIDO"));
    // The typed text counts only together with a CFOP. In all other cases NaturezaOperacao
    // provides it.
    cmd["NATUREZA_OPERACAO"].SetAsString(CFOP != 0 && !Natureza.empty() ? Natureza : dm.NaturezaOperacao(TipoNF, CFOP));
    cmd["CRT"].SetAsInteger(cfg.CRT);
    // Copied as fields and not as texts, so that a null in the source stays null in the note.
    for (const char* c : {"CODIGO_DESTINATARIO", "NOME_DESTINATARIO", "CPFCNPJ_DESTINATARIO", "TIPO_IE_DESTINATARIO",
                          "DOC_ESTRANGEIRO_DESTINATARIO", "SUFRAMA_DESTINATARIO", "LOGRADOURO_DESTINATARIO",
                          "NUMERO_DESTINATARIO", "COMPLEMENTO_DESTINATARIO", "BAIRRO_DESTINATARIO", "CEP_DESTINATARIO",
                          "UF_DESTINATARIO", "EMAIL_DESTINATARIO", "CIDADE_DESTINATARIO"})
        cmd[c].AssignField(*O(c));
    cmd["IE_DESTINATARIO"].AssignField(*O("RGIE_DESTINATARIO"));
    cmd["TELEFONE_DESTINATARIO"].SetAsString(
        FormatarTelefoneDestinatario(texto(O("TELEFONE_DESTINATARIO")), cfg.SepararTelefone));
    // The complementary information.
    TEntradaInformacoes info;
    info.TipoNF = TipoNF;
    info.Dados = &Dados;
    info.NomeFantasia = texto(O("NOME_FANTASIA"));
    info.Origens = origens.Valores();
    // Lists the people named by a column of the sales, one time each. The column name becomes part
    // of the SQL, so it must come from the code and not from input.
    auto listaPessoas = [&](const char* coluna) {
        std::vector<std::string> partes;
        TIBSQL& q = g.cmd.Preparado(std::string("select distinct PE.CODIGO, PE.NOME_RAZAOSOCIAL from VENDAS V inner join PESSOAS PE "
                                    "on (PE.CODIGO = V.") +
                        coluna + ") where V.NUMERO in " + origens.ListaParametros());
        origens.Atribuir(q.Params());
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const std::string nome = q.Fields(1)->AsString();
            const size_t e1 = nome.find(' ');
            std::string curto = nome;
            if (e1 != std::string::npos) {
                const size_t e2 = nome.find(' ', e1 + 1);
                // Shortens a name to its first word, or to two when the first has at most two
                // characters and a third word follows. "COMERCIO AB LTDA" becomes "COMERCIO" and
                // "AB COMERCIO LTDA" becomes "AB COMERCIO"; with code 7 the latter is listed as
                // "00007-AB COMERCIO".
                curto = (rtl::Length(nome.substr(0, e1)) <= 2 && e2 != std::string::npos) ? nome.substr(0, e2)
                                                                                           : nome.substr(0, e1);
            }
            partes.push_back(rtl::Format("%5.5d-%s", {q.Fields(0)->AsInteger(), curto}));
        }
        q.Close();
        std::string r;
        for (const std::string& p : partes) r += (r.empty() ? "" : ", ") + p;
        return r;
    };
    // Stays empty for the kinds of source that have no sales behind them.
    auto numerosControle = [&] {
        std::string r;
        const std::string vendas = sqls.VendasOrigem();
        if (vendas.empty()) return r;
        TIBSQL& q = g.cmd.Preparado("select NUMCTRLVEND from VENDAS where NUMERO in " + vendas);
        origens.Atribuir(q.Params());
        for (q.ExecQuery(); !q.Eof(); q.Next())
            if (!q.Fields(0)->IsNull() && !q.Fields(0)->AsString().empty())
                r += (r.empty() ? "" : ", ") + q.Fields(0)->AsString();
        q.Close();
        return r;
    };
    if (TipoNF == 0 && Dados.NomeVendedor) info.Vendedores = listaPessoas("FUNCIONARIO");
    if (TipoNF == 0 && Dados.NomeFaturador) info.Faturadores = listaPessoas("PV_FATURADOPOR");
    // Read even when the note does not show the numbers, because the intermediary's row uses them
    // as its identifier.
    controles = numerosControle();
    if (Dados.NumeroControle) info.NumerosControle = controles;
    if (Dados.TotalizarTributacoes) {
        TTotalizadorTributacoes t;
        // Sums by effective code and rate, with the value of the product less its discount.
        for (const TItem& it : itens)
            t.Somar(it.v.Codigos.ICMS_CST, it.c.ALIQUOTA, cur(V(it.v.ValorProduto) - V(it.c.VALOR_DESCONTO)));
        info.Tributacoes = t.Texto();
    }
    info.SuframaDestinatario = texto(O("SUFRAMA_DESTINATARIO"));
    info.SuframaEmitente = parametros.GetSUFRAMA();
    cmd["DADOS_ADICIONAIS"].SetAsString(InformacoesComplementares(info));
    cmd["MENSAGEM_CORPONOTA"].SetAsString(TextoFunrural(FCtx.Funrural, tot.Funrural, Dados.InfAdFisco));
    cmd["NFE_TIPO_EMISSAO"].SetAsInteger(
        Modelo == "65" && dm.lerLogico("nfce.contingencia_offline", false) ? 9 : 1);
    // The three return kinds 1, 2 and 6 carry 4, all the others 1.
    cmd["NFE_FINALIDADE"].SetAsInteger(TipoNF == 1 || TipoNF == 2 || TipoNF == 6 ? 4 : 1);
    // The company's own note of an entry carries the nature of its credit
    // base: the entry's, else, for a client's return or an exchange, the
    // return of goods sold (12).
    std::string natureza;
    // Kinds 5 to 7 have purchases as their sources, and the first of them with a filled nature
    // decides. An exchange, kind 9, has none to ask and goes straight to the default below.
    if (TipoNF >= 5 && TipoNF <= 7) {
        TIBSQL& q = g.cmd.Preparado("select first 1 trim(NATUREZA_BC_CREDITO) from COMPRAS where NUMPEDIDO in " +
                                    origens.ListaParametros() + " and trim(coalesce(NATUREZA_BC_CREDITO, '')) <> ''");
        origens.Atribuir(q.Params());
        q.ExecQuery();
        if (!q.Eof()) natureza = q.Fields(0)->AsString();
        q.Close();
    }
    if (natureza.empty() && (TipoNF == 6 || TipoNF == 9)) natureza = "12";
    if (natureza.empty()) cmd["NATUREZA_BC_CREDITO"].Clear();
    else cmd["NATUREZA_BC_CREDITO"].SetAsString(natureza);
    // Built once per process: the columns do not depend on the note, and the unchanged text finds
    // its prepared statement again.
    static const std::string sqlCabecalho = insercao(
        "NOTASFISCAIS",
        {{"ID_NOTAFISCAL", ""}, {"SITUACAO", ""}, {"NUMERO", "NUMERO_NOTAFISCAL"}, {"DATAEMISSAO", "DATA_EMISSAO"},
         {"HORAEMISSAO", "HORA_EMISSAO"}, {"DATASAIDA", "DATA_SAIDA"}, {"HORASAIDA", "HORA_SAIDA"}, {"MODELO", ""},
         {"SERIE", ""}, {"TIPO", ""}, {"DESTINO_OPERACAO", ""}, {"DESTINACAO_MERCADORIAS", ""}, {"NFE_PRESENCA", ""},
         {"BASECALC_ICMS", ""}, {"VALOR_ICMS", ""}, {"BASECALC_ICMS_SUBST", ""}, {"VALOR_ICMS_SUBST", ""},
         {"VALOR_TOTAL_PRODUTOS", "TOTAL_PRODUTOS"}, {"VALOR_TOTAL_SERVICOS", "TOTAL_SERVICOS"}, {"VALOR_FRETE", ""},
         {"VALOR_SEGURO", ""}, {"DESPESAS_ACESSORIAS", "VALOR_DESPESAS"}, {"VALOR_DESCONTO", ""},
         {"VALOR_TOTAL_IPI", ""}, {"VALOR_TOTAL_IPI_DEVOLUCAO", ""}, {"VALOR_TOTAL_ISSQN", ""},
         {"VALOR_TOTAL_PIS", ""}, {"VALOR_TOTAL_COFINS", ""}, {"VALOR_TOTAL_II", ""}, {"VALOR_TOTAL_CREDITO_SN", ""},
         {"VALOR_ICMS_DESON", ""}, {"VALOR_FCP", ""}, {"VALOR_FCP_ST", ""}, {"VALOR_FCP_UF_DEST", ""},
         {"VALOR_ICMS_UF_DEST", ""}, {"VALOR_ICMS_UF_REM", ""}, {"BASECALC_QTD_ICMS_MONO", ""},
         {"VALOR_ICMS_MONO", ""}, {"BASECALC_QTD_ICMS_MONO_RETEN", ""}, {"VALOR_ICMS_MONO_RETEN", ""},
         {"BASECALC_QTD_ICMS_MONO_RET", ""}, {"VALOR_ICMS_MONO_RET", ""}, {"VALOR_TOTAL_NOTA", ""},
         {"TIPO_PAGAMENTO", ""}, {"FRETE_POR_CONTA", ""}, {"QUANT_VOLUMES_TRANSP", "null"},
         {"ESPECIE_VOLUMES_TRANSP", "null"}, {"MARCA_VOLUMES", "null"}, {"NUMERO_VOLUMES", "null"},
         {"PESO_BRUTO", ""}, {"PESO_LIQUIDO", ""}, {"NATUREZA_OPERACAO", ""}, {"IE_SUBST_TRIBUTARIO", "null"},
         {"CRT", ""}, {"CODIGO_DESTINATARIO", ""}, {"NOME_DESTINATARIO", ""}, {"CPFCNPJ_DESTINATARIO", ""},
         {"IE_DESTINATARIO", ""}, {"TIPO_IE_DESTINATARIO", ""}, {"DOC_ESTRANGEIRO_DESTINATARIO", ""},
         {"SUFRAMA_DESTINATARIO", ""}, {"LOGRADOURO_DESTINATARIO", ""}, {"NUMERO_DESTINATARIO", ""},
         {"COMPLEMENTO_DESTINATARIO", ""}, {"BAIRRO_DESTINATARIO", ""}, {"CEP_DESTINATARIO", ""},
         {"MUNICIPIO_DESTINATARIO", "CIDADE_DESTINATARIO"}, {"UF_DESTINATARIO", ""}, {"TELEFONE_DESTINATARIO", ""},
         {"EMAIL_DESTINATARIO", ""}, {"DADOS_ADICIONAIS", ""}, {"MENSAGEM_CORPONOTA", ""}, {"NFE_TIPO_EMISSAO", ""},
         {"NFE_FINALIDADE", ""}, {"NATUREZA_BC_CREDITO", ""}});
    cmd.Executar(sqlCabecalho);
}

// Writes up to three optional rows: the delivery place, the transporter and the intermediary.
void TDMNotaFiscal::TPassosGeracao::GravarEntregaTransporte() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    if (TipoNF == 0 && Modelo == "55" && Destinacao == 0 && FCtx.IndicadorIE == 2 &&
        (DestinoOperacao == 1 ||
         ((DestinoOperacao == 0 || DestinoOperacao == 2) && ufTributacao != ufEmpresa && ufTributacao != "EX" &&
          Presenca == 1 && localEntregaPresencial))) {
        // The recipient's name and document go with the company's own address, because in these
        // sales the goods are handed over at the shop. The address values stay set in the command
        // object, so the transporter's row below has to set or clear those it shares.
        cmd["CPF_CNPJ"].AssignField(*O("CPFCNPJ_DESTINATARIO"));
        cmd["NOME"].AssignField(*O("NOME_DESTINATARIO"));
        cmd["LOGRADOURO"].SetAsString(parametros.GetLogradouro());
        cmd["NUMERO"].SetAsString(parametros.GetNumero());
        cmd["COMPLEMENTO"].SetAsString(parametros.GetComplemento());
        cmd["BAIRRO"].SetAsString(parametros.GetBairro());
        cmd["CEP"].SetAsString(parametros.GetCEP());
        cmd["CIDADE"].SetAsString(parametros.GetCidade());
        cmd["UF"].SetAsString(ufEmpresa);
        cmd.Executar(insercao("NF_ENTREGA", colunas({"ID_NOTAFISCAL", "CPF_CNPJ", "NOME", "LOGRADOURO", "NUMERO",
                                                     "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "UF"})));
    }
    // The transporter, when the note carries freight: its first tractor and
    // its first two trailers, in the order the register holds them (its own
    // vehicles carry its RNTRC, the others their owner's).
    if (Frete != 5) {
        static const char* const sufixos[] = {"", "2", "3"};
        // The three vehicle places start as null, so that a place without a vehicle is written
        // empty.
        for (const std::string n : sufixos) {
            cmd["PLACA_VEICULO" + n].Clear();
            cmd["RNTRC_VEICULO" + n].Clear();
            cmd["UF_PLACAVEICULO" + n].Clear();
        }
        std::string placa;
        if (!O("CODIGO_TRANSPORTADOR")->IsNull()) {
            TIBSQL& q = g.cmd.Preparado("select TIPO_VEICULO, PLACA, PROPRIEDADE, RNTRC_PROPRIETARIO, UF from "
                                        "TRANSPORTADORES_VEICULOS where CODIGO = :CODIGO");
            q.ParamByName("CODIGO")->SetAsInteger(O("CODIGO_TRANSPORTADOR")->AsInteger());
            // Counts what has been placed. Vehicles of types 0, 1, 1, 1 fill the places "", "2"
            // and "3", and the third trailer is left out.
            int cavalos = 0, reboques = 0;
            for (q.ExecQuery(); !q.Eof(); q.Next()) {
                if (q.Fields(0)->IsNull()) continue;
                const int tipoVeiculo = q.Fields(0)->AsInteger();
                const char* sufixo = nullptr;
                if (tipoVeiculo == 0 && cavalos++ == 0)
                    sufixo = sufixos[0];
                else if (tipoVeiculo == 1 && reboques < 2)
                    sufixo = sufixos[1 + reboques++];
                if (!sufixo) continue;
                const std::string n = sufixo;
                // A null ownership does not count as own, so the registration then comes from the
                // vehicle's record.
                const bool proprio = !q.Fields(2)->IsNull() && q.Fields(2)->AsInteger() == 0;
                cmd["PLACA_VEICULO" + n].AssignField(*q.Fields(1));
                cmd["RNTRC_VEICULO" + n].AssignField(proprio ? *O("RNTRC_TRANSPORTADOR") : *q.Fields(3));
                cmd["UF_PLACAVEICULO" + n].AssignField(*q.Fields(4));
                // Only the plate of the tractor counts in the test below: trailers alone do not
                // make a transporter's row.
                if (n.empty()) placa = texto(q.Fields(1));
            }
            q.Close();
        }
        if (!rtl::Trim(texto(O("NOME_TRANSPORTADOR"))).empty() || !rtl::Trim(texto(O("CPFCNPJ_TRANSPORTADOR"))).empty() ||
            !rtl::Trim(placa).empty()) {
            cmd["ITEM"].SetAsInteger(1);
            cmd["NOME"].AssignField(*O("NOME_TRANSPORTADOR"));
            cmd["CPF_CNPJ"].AssignField(*O("CPFCNPJ_TRANSPORTADOR"));
            cmd["IE"].AssignField(*O("RGIE_TRANSPORTADOR"));
            // Cut to the first 50 characters.
            cmd["ENDERECO"].SetAsString(rtl::Copy(texto(O("ENDERECO_TRANSPORTADOR")), 1, 50));
            cmd["BAIRRO"].AssignField(*O("BAIRRO_TRANSPORTADOR"));
            cmd["CIDADE"].AssignField(*O("CIDADE_TRANSPORTADOR"));
            cmd["UF"].AssignField(*O("UF_TRANSPORTADOR"));
            // Must be cleared: the delivery row above may have left the company's postal code in
            // this value.
            cmd["CEP"].Clear();
            cmd.Executar(insercao(
                "NF_TRANSPORTADOR",
                colunas({"ID_NOTAFISCAL", "ITEM", "NOME", "CPF_CNPJ", "IE", "ENDERECO", "BAIRRO", "CEP", "CIDADE", "UF",
                         "PLACA_VEICULO", "RNTRC_VEICULO", "UF_PLACAVEICULO", "PLACA_VEICULO2", "RNTRC_VEICULO2",
                         "UF_PLACAVEICULO2", "PLACA_VEICULO3", "RNTRC_VEICULO3", "UF_PLACAVEICULO3"})));
        }
    }
    if (O("OPERACAO_INTERMEDIADA")->AsInteger() != 0 && !sqls.Intermediador().empty()) {
        TIBSQL& q = g.cmd.Preparado(sqls.Intermediador());
        origens.Atribuir(q.Params());
        q.ExecQuery();
        // Only a document with 14 digits, the length of a CNPJ, makes a row; formatting characters
        // do not count.
        if (!q.Eof() && ManterCaracteres(q.Fields(0)->AsString(), "0123456789").size() == 14) {
            cmd["IDENTIFICADOR"].SetAsString(controles);
            cmd["NOME"].SetAsString(q.Fields(1)->AsString());
            cmd["CPF_CNPJ"].SetAsString(q.Fields(0)->AsString());
            q.Close();
            cmd.Executar(insercao("NF_INTERMEDIADOR", colunas({"ID_NOTAFISCAL", "IDENTIFICADOR", "CPF_CNPJ", "NOME"})));
        }
        q.Close();
    }
}

// Reads the import declaration before the items, which repeat it in their own rows. A note without
// goods items has nowhere to put it and skips the query.
void TDMNotaFiscal::TPassosGeracao::LerImportacao() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    comImportacao = false;
    if (TConsultasNotaFiscal::Entrada(TipoNF) && !itens.empty()) {
        db::TIBQuery& di = g.importacao;
        g.abrir(di, sqls.Importacao(), origens);
        di.FetchAll();
        // The items hold a single declaration, so two cannot be combined. When there is one, the
        // query stays open on it for GravarDependentesItem.
        if (di.RecordCount() > 1) throw rtl::Exception("Há mais de um documento de importação ");
        comImportacao = !di.IsEmpty();
    }
}

void TDMNotaFiscal::TPassosGeracao::GravarItens() {
    // Lives across the items, so that the texts of a CFOP are looked up once for the whole note.
    std::map<int, bool> cfopsComTexto;
    int numeroItem = 0;
    for (const TItem& it : itens) {
        ++numeroItem;
        // The row of the item comes first: the dependent rows refer to it and reuse values it
        // leaves set, such as ITEM and ICMS_DIFERIMENTO.
        GravarItem(it, numeroItem);
        SomarAjustesICMS(it);
        GravarDependentesItem(it, numeroItem, cfopsComTexto);
    }
}

// The values remain from the item before, so each column of the insert is set or cleared for every
// item. A new column needs both its place in the list and a value here.
void TDMNotaFiscal::TPassosGeracao::GravarItem(const TItem& it, int numeroItem) {
    const TValoresItem& v = it.v;
    const TItemCalculo& c = it.c;
    static const std::string sqlItem = insercao(
        "ITENS_NOTAFISCAL",
        {{"ID_NOTAFISCAL", ""},         {"ITEM", ""},
         {"COD_ITEM", "COD_PRODUTO"},   {"DESCRICAO", "DESCRICAO_PRODUTO"},
         {"GTIN", ""},                  {"CODIGO_BARRAS", ""},
         {"NUMERO_SERIE", ""},          {"CFOP", "CFOP_ITEM"},
         {"CLASS_FISCAL", ""},          {"EX_IPI", ""},
         {"CEST", ""},                  {"QUANTIDADE", ""},
         {"UNIDADE", ""},               {"VALOR_UNITARIO", ""},
         {"VALOR_TOTAL", ""},           {"VALOR_DESCONTO", ""},
         {"VALOR_FRETE", ""},           {"VALOR_SEGURO", ""},
         {"VALOR_DESPESAS", ""},        {"ICMS_CST", ""},
         {"ICMS_MODALIDADE_BC", ""},    {"ICMS_REDUCAO_BC", ""},
         {"ICMS_DIFERIMENTO", ""},      {"ICMS", ""},
         {"ICMS_BASECALC", ""},         {"VALOR_ICMS", ""},
         {"VALOR_ICMS_OPERACAO", ""},   {"VALOR_ICMS_DIFERIDO", ""},
         {"ICMS_BASECALC_FCP", ""},     {"VALOR_ICMS_FCP", ""},
         {"VALOR_ICMS_FCP_DIFERIDO", ""}, {"VALOR_ICMS_FCP_EFETIVO", ""},
         {"ICMS_DIFERIMENTO_FCP", ""},  {"ICMS_FCP", ""},
         {"ICMS_MODALIDADE_BC_ST", ""}, {"ICMS_REDUCAO_BC_ST", ""},
         {"ICMS_MARGEM_ST", ""},        {"ICMS_ST", ""},
         {"ICMS_FCP_ST", ""},           {"ICMS_BASECALC_ST", ""},
         {"VALOR_ICMS_ST", ""},         {"ICMS_BASECALC_FCP_ST", ""},
         {"VALOR_ICMS_FCP_ST", ""},     {"ICMS_MOTIVO_DESON", ""},
         {"ICMS_MOTIVO_DESON_ST", ""},  {"VALOR_ICMS_DESON", ""},
         {"VALOR_ICMS_DESON_ST", ""},   {"IPI_CST", ""},
         {"IPI_BASECALC", ""},          {"IPI", ""},
         {"VALOR_IPI", ""},             {"IPI_COD_ENQ", ""},
         {"II_BASECALC", ""},           {"II", ""},
         {"VALOR_II", ""},              {"PIS_CST", ""},
         {"COFINS_CST", ""},            {"PIS_BASECALC", ""},
         {"PIS", ""},                   {"VALOR_PIS", ""},
         {"COFINS_BASECALC", ""},       {"COFINS", ""},
         {"VALOR_COFINS", ""},          {"FUNRURAL_BASECALC", ""},
         {"VALOR_FUNRURAL", ""},        {"FUNRURAL", ""},
         {"CSOSN", ""},                 {"CREDITO_SN", ""},
         {"VALOR_CREDITO_SN", ""},      {"INFORMACOES_ADICIONAIS", ""},
         {"CARGA_TRIBUTARIA", ""},      {"COD_BENEFICIO_FISCAL", ""},
         {"SOMAR_TOTAL", ""}});
    cmd["ITEM"].SetAsInteger(numeroItem);
    cmd["COD_PRODUTO"].SetAsString(c.PRODUTO);
    cmd["DESCRICAO_PRODUTO"].SetAsString(it.descricao);
    std::string gtin, barras;
    codigoBarras(it.codigoBarras, gtin, barras);
    cmd["GTIN"].SetAsString(gtin);
    cmd["CODIGO_BARRAS"].SetAsString(barras);
    // An item without a serial number writes null and not an empty text.
    if (it.numeroSerie.empty())
        cmd["NUMERO_SERIE"].Clear();
    else
        cmd["NUMERO_SERIE"].SetAsString(it.numeroSerie);
    cmd["CFOP_ITEM"].SetAsInteger(v.CFOP);
    cmd["CLASS_FISCAL"].SetAsString(it.ncm);
    cmd["EX_IPI"].SetAsString(it.exIpi);
    cmd["CEST"].SetAsString(it.cest);
    cmd["QUANTIDADE"].SetAsFloat(it.quantidade);
    cmd["UNIDADE"].SetAsString(it.unidade);
    // The unit price is derived from the total when the item's own price may no longer multiply to
    // it: a total of 10.00 for 3 units gives 3.3333... and not the price read. The quantity must
    // be positive, as it is the divisor.
    const bool recalcular = (cfg.RecalcularValorUnitario || Opcoes.AgregarServicoEspecifico) &&
                            (Modelo == "55" || Modelo == "65") && it.quantidade > 0;
    cmd["VALOR_UNITARIO"].SetAsFloat(recalcular ? v.ValorProduto.ToDouble() / it.quantidade : it.valorUnitario);
    cmd["VALOR_TOTAL"].SetAsCurrency(v.ValorProduto);
    // The SUFRAMA discount is added per item as well as in the header, so that the items add up to
    // the note's discount.
    cmd["VALOR_DESCONTO"].SetAsCurrency(c.VALOR_DESCONTO + v.DescontoSUFRAMA);
    cmd["VALOR_FRETE"].SetAsCurrency(v.ValorFrete);
    cmd["VALOR_SEGURO"].SetAsCurrency(v.ValorSeguro);
    cmd["VALOR_DESPESAS"].SetAsCurrency(v.ValorDespesas);
    cmd["ICMS_CST"].SetAsString(v.Codigos.ICMS_CST);
    cmd["ICMS_MODALIDADE_BC"].SetAsInteger(it.modalidade);
    cmd["ICMS_REDUCAO_BC"].SetAsFloat(c.ICMS_REDUCAO_BC.ToDouble());
    cmd["ICMS_DIFERIMENTO"].SetAsFloat(c.ICMS_DIFERIMENTO.ToDouble());
    taxa(cmd["ICMS"], c.ALIQUOTA);
    cmd["ICMS_BASECALC"].SetAsCurrency(v.BaseICMS);
    cmd["VALOR_ICMS"].SetAsCurrency(v.ValorICMS);
    cmd["VALOR_ICMS_OPERACAO"].SetAsCurrency(v.ValorICMSOperacao);
    cmd["VALOR_ICMS_DIFERIDO"].SetAsCurrency(v.ValorICMSDiferido);
    // For an item with a share of the destination state the FCP belongs to the row in
    // ITENSNF_ICMS_UF_DEST. The columns here become zero, and its rates null, so that it is not
    // carried twice.
    cmd["ICMS_BASECALC_FCP"].SetAsCurrency(it.difal ? Currency() : v.BaseFCP);
    cmd["VALOR_ICMS_FCP"].SetAsCurrency(it.difal ? Currency() : v.ValorFCP);
    cmd["VALOR_ICMS_FCP_DIFERIDO"].SetAsCurrency(it.difal ? Currency() : v.ValorFCPDiferido);
    cmd["VALOR_ICMS_FCP_EFETIVO"].SetAsCurrency(it.difal ? Currency() : v.ValorFCPEfetivo);
    if (it.difal) {
        cmd["ICMS_DIFERIMENTO_FCP"].Clear();
        cmd["ICMS_FCP"].Clear();
    } else {
        cmd["ICMS_DIFERIMENTO_FCP"].SetAsFloat(c.ICMS_DIFERIMENTO_FCP.ToDouble());
        taxa(cmd["ICMS_FCP"], c.FCP);
    }
    // With code 00 the substitution columns are written as zero, even when the item's rule has
    // rates for them.
    const bool cst00 = v.Codigos.CST == "00";
    cmd["ICMS_MODALIDADE_BC_ST"].SetAsInteger(it.modalidadeST);
    cmd["ICMS_REDUCAO_BC_ST"].SetAsFloat(cst00 ? 0 : c.ICMS_REDUCAO_BC_ST.ToDouble());
    cmd["ICMS_MARGEM_ST"].SetAsFloat(cst00 ? 0 : c.ICMS_MARGEM_ST.ToDouble());
    taxa(cmd["ICMS_ST"], cst00 ? V() : c.ALIQUOTA_ST);
    taxa(cmd["ICMS_FCP_ST"], cst00 ? V() : c.FCP_ST);
    cmd["ICMS_BASECALC_ST"].SetAsCurrency(cst00 ? Currency() : v.BaseST);
    cmd["VALOR_ICMS_ST"].SetAsCurrency(cst00 ? Currency() : v.ValorST);
    cmd["ICMS_BASECALC_FCP_ST"].SetAsCurrency(cst00 ? Currency() : v.BaseFCPST);
    cmd["VALOR_ICMS_FCP_ST"].SetAsCurrency(cst00 ? Currency() : v.ValorFCPST);
    if (c.ICMS_MOTIVO_DESON)
        cmd["ICMS_MOTIVO_DESON"].SetAsInteger(*c.ICMS_MOTIVO_DESON);
    else
        cmd["ICMS_MOTIVO_DESON"].Clear();
    if (c.ICMS_MOTIVO_DESON_ST)
        cmd["ICMS_MOTIVO_DESON_ST"].SetAsInteger(*c.ICMS_MOTIVO_DESON_ST);
    else
        cmd["ICMS_MOTIVO_DESON_ST"].Clear();
    cmd["VALOR_ICMS_DESON"].SetAsCurrency(v.ValorICMSDeson);
    cmd["VALOR_ICMS_DESON_ST"].SetAsCurrency(v.ValorICMSDesonST);
    cmd["IPI_CST"].SetAsString(v.Codigos.IPI_CST);
    cmd["IPI_BASECALC"].SetAsCurrency(v.BaseIPI);
    taxa(cmd["IPI"], v.AliquotaIPI);
    cmd["VALOR_IPI"].SetAsCurrency(v.ValorIPI);
    cmd["IPI_COD_ENQ"].SetAsString(it.ipiCodEnq);
    // The import tax columns are written as zero, matching the header's total.
    cmd["II_BASECALC"].SetAsCurrency(Currency());
    cmd["II"].SetAsCurrency(Currency());
    cmd["VALOR_II"].SetAsCurrency(Currency());
    cmd["PIS_CST"].SetAsString(v.Codigos.PIS_CST);
    cmd["COFINS_CST"].SetAsString(v.Codigos.COFINS_CST);
    cmd["PIS_BASECALC"].SetAsCurrency(v.BasePIS);
    taxa(cmd["PIS"], v.AliquotaPIS);
    cmd["VALOR_PIS"].SetAsCurrency(v.ValorPIS);
    cmd["COFINS_BASECALC"].SetAsCurrency(v.BaseCOFINS);
    taxa(cmd["COFINS"], v.AliquotaCOFINS);
    cmd["VALOR_COFINS"].SetAsCurrency(v.ValorCOFINS);
    cmd["FUNRURAL_BASECALC"].SetAsCurrency(v.BaseFunrural);
    cmd["VALOR_FUNRURAL"].SetAsCurrency(v.ValorFunrural);
    taxa(cmd["FUNRURAL"], FCtx.Funrural);
    // Stored as a number, or null when the item carries no such code.
    if (v.Codigos.CSOSN.empty())
        cmd["CSOSN"].Clear();
    else
        cmd["CSOSN"].SetAsInteger(rtl::StrToIntDef(v.Codigos.CSOSN, 0));
    taxa(cmd["CREDITO_SN"], v.CreditoSN);
    cmd["VALOR_CREDITO_SN"].SetAsCurrency(v.ValorCreditoSN);
    cmd["INFORMACOES_ADICIONAIS"].SetAsString(it.informacoes);
    // The same condition under which CalcularItens works the burden out; elsewhere null tells that
    // it was not computed, which zero would not.
    if ((TipoNF == 0 || TipoNF == 8) && Destinacao == 0)
        taxa(cmd["CARGA_TRIBUTARIA"], it.cargaTributaria);
    else
        cmd["CARGA_TRIBUTARIA"].Clear();
    cmd["COD_BENEFICIO_FISCAL"].SetAsString(it.codAjuste);
    cmd["SOMAR_TOTAL"].SetAsInteger(1);
    cmd.Executar(sqlItem);
}

// Adds the item to the note's adjustment list. The list is written only after all the items, in
// GravarTextos, since several items may fall on one entry.
void TDMNotaFiscal::TPassosGeracao::SomarAjustesICMS(const TItem& it) {
    const TValoresItem& v = it.v;
    const TItemCalculo& c = it.c;
    // The ICMS adjustments the item brings: the base and ICMS its
    // reduction leaves out (benefit code of a sale), and, for a note
    // linked to consumer documents, its base and ICMS per product.
    if (TipoNF == 0 && notaMercadorias && !it.codAjuste.empty() && it.texto > 0) {
        // The product is left empty in the key, so different products with the same text, code,
        // rate and reduction share one entry.
        int i = LocalizarAjusteICMS(ajustes, it.texto, it.codAjuste, "", it.aliquota, it.reducao);
        if (i < 0) {
            ajustes.push_back({it.texto, it.codAjuste, "", Currency(), it.aliquota, Currency(), cur(it.reducao)});
            i = static_cast<int>(ajustes.size()) - 1;
        }
        TAjusteICMS& a = ajustes[static_cast<size_t>(i)];
        // A full base of 100.00 reduced to 60.00 at a rate of 18 adds 40.00 to the base and 18.00
        // - 10.80 = 7.20 to the ICMS. The full ICMS is rounded before the subtraction, so the
        // difference is already in cents.
        const Currency b0 = v.BaseICMSProprioIntegral;
        a.Valor1 += b0 - v.BaseICMS;
        a.Valor2 += r2(V(b0) * a.Aliquota / V(100)) - v.ValorICMS;
    }
    if (notaMercadorias && referenciaConsumidor && !cfg.CodAjusteVinculada.empty()) {
        int i = LocalizarAjusteICMS(ajustes, cfg.Texto5929, cfg.CodAjusteVinculada, c.PRODUTO, it.aliquota,
                                    it.reducao);
        // The entry needs a text to belong to. The error stops the generation here rather than
        // writing an adjustment row that refers to no text.
        if (cfg.Texto5929 == 0)
            throw rtl::Exception("Observação fiscal não definida para CFOP 5929/6929 com ajuste de ICMS");
        if (i < 0) {
            ajustes.push_back({cfg.Texto5929, cfg.CodAjusteVinculada, c.PRODUTO, Currency(), it.aliquota,
                               Currency(), cur(it.reducao)});
            i = static_cast<int>(ajustes.size()) - 1;
        }
        // Here the base and ICMS of the item are added whole, and the key includes the product, so
        // the row can name it.
        ajustes[static_cast<size_t>(i)].Valor1 += v.BaseICMS;
        ajustes[static_cast<size_t>(i)].Valor2 += v.ValorICMS;
    }
}

// Writes the rows that only some items have. Each part sets its own values and relies on the
// note's id and the item's number already being set.
void TDMNotaFiscal::TPassosGeracao::GravarDependentesItem(const TItem& it, int numeroItem, std::map<int, bool>& cfopsComTexto) {
    const TValoresItem& v = it.v;
    const TItemCalculo& c = it.c;
    // The item in its taxable unit.
    if (!rtl::Trim(it.unidadeTributavel).empty() &&
        !rtl::SameText(rtl::Trim(it.unidadeTributavel), rtl::Trim(it.unidade))) {
        std::string g2, b2;
        codigoBarras(it.gtinTributavel, g2, b2);
        cmd["GTIN"].SetAsString(g2);
        cmd["CODIGO_BARRAS"].SetAsString(b2);
        cmd["UNIDADE"].SetAsString(it.unidadeTributavel);
        // Two boxes with a factor of 12 become 24 units; with a total of 60.00 the price per unit
        // is 2.50.
        cmd["QUANTIDADE"].SetAsCurrency(cur(V::Decimal(it.fator) * V::Decimal(it.quantidade)));
        double unit = 0;
        // Follows the rule of the main price, so both units multiply to the same total. Without
        // the recalculation the price read is divided by the factor, and a factor of zero leaves
        // the price at zero.
        if (cfg.RecalcularValorUnitario && (Modelo == "55" || Modelo == "65") && it.quantidade > 0)
            unit = v.ValorProduto.ToDouble() / (it.quantidade * it.fator);
        else if (it.fator != 0)
            unit = it.valorUnitario / it.fator;
        cmd["VALOR_UNITARIO"].SetAsFloat(unit);
        static const std::string sqlTributavel = insercao(
            "ITENSNF_TRIBUTAVEL",
            colunas({"ID_NOTAFISCAL", "ITEM", "GTIN", "CODIGO_BARRAS", "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO"}));
        cmd.Executar(sqlTributavel);
    }
    // The destination state's share for a non-contributor of another state.
    if (it.difal) {
        cmd["ICMS_BASECALC_UF_DEST"].SetAsCurrency(v.BaseUFDest);
        // The FCP of the destination state is computed on the same base as its ICMS.
        cmd["ICMS_BASECALC_FCP_UF_DEST"].SetAsCurrency(v.BaseUFDest);
        taxa(cmd["ICMS_UF_DEST"], v.AliquotaInternaDestino);
        taxa(cmd["ICMS_FCP_UF_DEST"], v.AliquotaFCPDestino);
        taxa(cmd["ICMS_INTERESTADUAL"], v.AliquotaInterestadual);
        cmd["ICMS_PART_UF_DEST"].SetAsFloat(v.PartilhaDestino.ToDouble());
        cmd["VALOR_FCP_UF_DEST"].SetAsCurrency(v.ValorFCPUFDest);
        cmd["VALOR_ICMS_UF_DEST"].SetAsCurrency(v.ValorICMSUFDest);
        cmd["VALOR_ICMS_UF_REM"].SetAsCurrency(v.ValorICMSUFRem);
        static const std::string sqlUFDestino =
            insercao("ITENSNF_ICMS_UF_DEST",
                     colunas({"ID_NOTAFISCAL", "ITEM", "ICMS_BASECALC_UF_DEST", "ICMS_BASECALC_FCP_UF_DEST",
                              "ICMS_FCP_UF_DEST", "ICMS_UF_DEST", "ICMS_INTERESTADUAL", "ICMS_PART_UF_DEST",
                              "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_REM"}));
        cmd.Executar(sqlUFDestino);
    }
    // Single-phase ICMS.
    if (v.Monofasico) {
        cmd["ICMS_BASECALC_QTD_MONO"].SetAsCurrency(v.BaseQtdMono);
        taxa(cmd["ICMS_ADREM"], c.ALIQUOTA_ADREM);
        cmd["VALOR_ICMS_MONO_OP"].SetAsCurrency(v.ValorMonoOperacao);
        cmd["VALOR_ICMS_MONO_DIF"].SetAsCurrency(v.ValorMonoDiferido);
        cmd["VALOR_ICMS_MONO"].SetAsCurrency(v.ValorMono);
        cmd["ICMS_BASECALC_QTD_MONO_RETEN"].SetAsCurrency(v.BaseQtdMonoReten);
        // The rate is shared by two situations: code 15 writes it as the rate of the retention and
        // code 61 as the rate already retained. The column that does not apply gets null.
        if (v.Codigos.CST == "15")
            taxa(cmd["ICMS_ADREM_RETEN"], c.ALIQUOTA_ADREM_RET);
        else
            cmd["ICMS_ADREM_RETEN"].Clear();
        cmd["VALOR_ICMS_MONO_RETEN"].SetAsCurrency(v.ValorMonoReten);
        cmd["ICMS_RED_ALIQ_ADREM"].SetAsFloat(it.redAdrem.ToDouble());
        cmd["ICMS_MOTIVO_RED_ALIQ_ADREM"].SetAsInteger(it.motivoRedAdrem);
        cmd["ICMS_BASECALC_QTD_MONO_RET"].SetAsCurrency(v.BaseQtdMonoRet);
        if (v.Codigos.CST == "61")
            taxa(cmd["ICMS_ADREM_RET"], c.ALIQUOTA_ADREM_RET);
        else
            cmd["ICMS_ADREM_RET"].Clear();
        cmd["VALOR_ICMS_MONO_RET"].SetAsCurrency(v.ValorMonoRet);
        // ICMS_DIFERIMENTO is not set in this block. It still holds the value GravarItem gave it
        // for this same item.
        static const std::string sqlMonofasico = insercao(
            "ITENSNF_ICMS_MONOFASICO",
            colunas({"ID_NOTAFISCAL", "ITEM", "ICMS_BASECALC_QTD_MONO", "ICMS_ADREM", "VALOR_ICMS_MONO_OP",
                     "ICMS_DIFERIMENTO", "VALOR_ICMS_MONO_DIF", "VALOR_ICMS_MONO", "ICMS_BASECALC_QTD_MONO_RETEN",
                     "ICMS_ADREM_RETEN", "VALOR_ICMS_MONO_RETEN", "ICMS_RED_ALIQ_ADREM",
                     "ICMS_MOTIVO_RED_ALIQ_ADREM", "ICMS_BASECALC_QTD_MONO_RET", "ICMS_ADREM_RET",
                     "VALOR_ICMS_MONO_RET"}));
        cmd.Executar(sqlMonofasico);
    }
    // The import declaration, on every item of an entry.
    if (comImportacao) {
        auto D = [&](const char* c) { return g.importacao.FieldByName(c); };
        // In this table ITEM counts the declarations within the item, here a single one, and
        // ITEM_NOTAFISCAL carries the item's number.
        cmd["ITEM_NOTAFISCAL"].SetAsInteger(numeroItem);
        cmd["ITEM"].SetAsInteger(1);
        cmd["NUMERO_DOCUMENTO"].AssignField(*D("NUMERO"));
        cmd["DATA_REGISTRO"].AssignField(*D("DATA_DI"));
        for (const char* c : {"LOCAL_DESEMBARACO", "UF_DESEMBARACO", "DATA_DESEMBARACO", "VIA_TRANSPORTE",
                              "VALOR_AFRMM", "TIPO_INTERMEDIO", "CNPJ_ADQUIRENTE", "COD_EXPORTADOR"})
            cmd[c].AssignField(*D(c));
        cmd["UF_ADQUIRENTE"].AssignField(*D("UF_TERCEIRO"));
        static const std::string sqlImportacao = insercao(
            "ITENSNF_IMPORTACAO",
            colunas({"ID_NOTAFISCAL", "ITEM_NOTAFISCAL", "ITEM", "NUMERO_DOCUMENTO", "DATA_REGISTRO",
                     "LOCAL_DESEMBARACO", "UF_DESEMBARACO", "DATA_DESEMBARACO", "VIA_TRANSPORTE", "VALOR_AFRMM",
                     "TIPO_INTERMEDIO", "CNPJ_ADQUIRENTE", "UF_ADQUIRENTE", "COD_EXPORTADOR"}));
        cmd.Executar(sqlImportacao);
        // Restores the number of the item, which the declaration's row replaced by 1.
        cmd["ITEM"].SetAsInteger(numeroItem);
    }
    // The observation texts of the item's CFOP, once per CFOP.
    if (CFOP == 0 && !cfopsComTexto[v.CFOP]) {
        // Marked before the query runs, so a CFOP without texts is not looked up again either.
        cfopsComTexto[v.CFOP] = true;
        // The codes are collected and the query closed before the texts are written.
        std::vector<int> textos;
        {
            TIBSQL& q = g.cmd.Preparado("select TEXTO from CFOP_OBSFISCAL where CFOP = :CFOP");
            q.ParamByName("CFOP")->SetAsInteger(v.CFOP);
            for (q.ExecQuery(); !q.Eof(); q.Next()) textos.push_back(q.Fields(0)->AsInteger());
            q.Close();
        }
        for (int t : textos) textoNota(t);
    }
}

// Writes the services as they are, one row each, or as a single row with their sums. Without
// services nothing is written.
void TDMNotaFiscal::TPassosGeracao::GravarServicos() {
    static const std::string sqlServico = insercao(
        "SERVICOS_NOTAFISCAL",
        {{"ID_NOTAFISCAL", ""}, {"ITEM", ""}, {"COD_ITEM", "COD_PRODUTO"}, {"DESCRICAO", "DESCRICAO_PRODUTO"},
         {"NCM", ""}, {"TIPO_SERVICO", ""}, {"CNAE_LST", ""}, {"NBS", ""}, {"CFOP", "CFOP_SERVICO"},
         {"QUANTIDADE", ""}, {"UNIDADE", ""}, {"VALOR_UNITARIO", ""}, {"VALOR_TOTAL", ""}, {"VALOR_DESCONTO", ""},
         {"ISSQN_TIPOTRIB", ""}, {"BASE_CALCULO", ""}, {"ISS", ""}, {"VALOR_ISS", ""}, {"PIS_CST", ""},
         {"PIS_BASECALC", ""}, {"PIS", ""}, {"VALOR_PIS", ""}, {"COFINS_CST", ""}, {"COFINS_BASECALC", ""},
         {"COFINS", ""}, {"VALOR_COFINS", ""}, {"INSS", ""}, {"VALOR_INSS", ""}, {"IR", ""}, {"VALOR_IR", ""},
         {"CSLL", ""}, {"VALOR_CSLL", ""}, {"VALOR_FRETE", ""}, {"VALOR_SEGURO", ""}, {"VALOR_DESPESAS", ""},
         {"UF_OCORRENCIA", ""}, {"CIDADE_OCORRENCIA", ""}, {"CARGA_TRIBUTARIA", ""}, {"SOMAR_TOTAL", ""},
         {"INFORMACOES_ADICIONAIS", ""}});
    {
        const int cfopServicos = dm.lerInteiro("notafiscal.cfop_servicos", 5933);
        // Sets the columns that both forms share. The caller sets the rest before running the
        // insert.
        auto comuns = [&](const TServicoLido& l) {
            cmd["NCM"].SetAsString(l.ncm);
            const std::string lst = rtl::Trim(l.lst);
            // A blank service code is written as null.
            if (lst.empty())
                cmd["TIPO_SERVICO"].Clear();
            else
                cmd["TIPO_SERVICO"].SetAsString(lst);
            std::string cnae;
            LerConfiguracao("notasfiscais.servicos.cnae_lst." + l.lst, "", false, cnae, bd);
            cmd["CNAE_LST"].SetAsString(cnae);
            cmd["NBS"].SetAsString(l.nbs);
            cmd["CFOP_SERVICO"].SetAsString(rtl::IntToStr(cfopServicos));
            for (const char* z : {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}) cmd[z].SetAsCurrency(Currency());
            cmd["UF_OCORRENCIA"].SetAsString(ufEmpresa);
            cmd["CIDADE_OCORRENCIA"].SetAsString(parametros.GetCidade());
            if (TipoNF == 0 || TipoNF == 8)
                cmd["CARGA_TRIBUTARIA"].SetAsCurrency(cur(l.carga));
            else
                cmd["CARGA_TRIBUTARIA"].Clear();
            cmd["SOMAR_TOTAL"].SetAsInteger(1);
            cmd["INSS"].SetAsCurrency(cur(FCtx.INSS));
            cmd["IR"].SetAsCurrency(cur(FCtx.IR));
            cmd["CSLL"].SetAsCurrency(cur(FCtx.CSLL));
        };
        // The unified row takes amounts from all the services, but rates, tax codes and the
        // service code from the last one.
        if (unificar && !servs.empty()) {
            // Sums of the services; rates and codes of the last one.
            Currency total, desconto, base, basePIS, baseCOFINS, pis, cofins;
            for (size_t i = 0; i < servs.size(); ++i) {
                total += servs[i].VALOR_TOTAL;
                desconto += servs[i].VALOR_DESCONTO;
                base += vservs[i].Base;
                basePIS += vservs[i].BasePIS;
                baseCOFINS += vservs[i].BaseCOFINS;
                pis += vservs[i].ValorPIS;
                cofins += vservs[i].ValorCOFINS;
            }
            const TItemCalculo& u = servs.back();
            const TValoresServico& vu = vservs.back();
            cmd["ITEM"].SetAsInteger(1);
            cmd["COD_PRODUTO"].Clear();
            cmd["DESCRICAO_PRODUTO"].SetAsString("[SERVICO UNIFICADO]");
            cmd["QUANTIDADE"].SetAsCurrency(Currency(1));
            cmd["UNIDADE"].SetAsString("UN");
            // The quantity is 1, so the unit price equals the total before the discount.
            cmd["VALOR_UNITARIO"].SetAsCurrency(total);
            cmd["VALOR_TOTAL"].SetAsCurrency(total);
            cmd["VALOR_DESCONTO"].SetAsCurrency(desconto);
            cmd["ISSQN_TIPOTRIB"].SetAsInteger(1);
            cmd["BASE_CALCULO"].SetAsCurrency(base);
            cmd["ISS"].SetAsFloat(vu.ISS.ToDouble());
            // The ISS is computed again on the summed base and rounded once. Three bases of 10.10
            // at 5 percent give 30.30 and 1.515 before rounding, which can differ by a cent from
            // three values rounded one by one. PIS and COFINS are the sums of the rounded values.
            cmd["VALOR_ISS"].SetAsCurrency(ArredondarISSQN(V(base) * vu.ISS / V(100), FCtx.ModoArredondamentoISSQN));
            cmd["PIS_CST"].SetAsString(u.PIS_CST);
            cmd["PIS_BASECALC"].SetAsCurrency(basePIS);
            cmd["PIS"].SetAsFloat(vu.AliquotaPIS.ToDouble());
            cmd["VALOR_PIS"].SetAsCurrency(pis);
            cmd["COFINS_CST"].SetAsString(u.COFINS_CST);
            cmd["COFINS_BASECALC"].SetAsCurrency(baseCOFINS);
            cmd["COFINS"].SetAsFloat(vu.AliquotaCOFINS.ToDouble());
            cmd["VALOR_COFINS"].SetAsCurrency(cofins);
            cmd["VALOR_INSS"].SetAsCurrency(r2(V(base) * FCtx.INSS / V(100)));
            cmd["VALOR_IR"].SetAsCurrency(r2(V(base) * FCtx.IR / V(100)));
            cmd["VALOR_CSLL"].SetAsCurrency(r2(V(base) * FCtx.CSLL / V(100)));
            comuns(lidos.back());
            cmd["INFORMACOES_ADICIONAIS"].SetAsString(textoUnificado);
            cmd.Executar(sqlServico);
        } else {
            // The text belongs to the unified form. The goods items use the same value name, so it
            // is cleared here once for all the rows.
            cmd["INFORMACOES_ADICIONAIS"].Clear();
            for (size_t i = 0; i < servs.size(); ++i) {
                const TItemCalculo& sv = servs[i];
                const TValoresServico& vs = vservs[i];
                // Services are numbered from 1 in their own table, independently of the goods.
                cmd["ITEM"].SetAsInteger(static_cast<int>(i) + 1);
                cmd["COD_PRODUTO"].SetAsString(sv.PRODUTO);
                cmd["DESCRICAO_PRODUTO"].SetAsString(lidos[i].descricao);
                cmd["QUANTIDADE"].SetAsCurrency(lidos[i].quantidade);
                cmd["UNIDADE"].SetAsString(lidos[i].unidade);
                cmd["VALOR_UNITARIO"].SetAsCurrency(lidos[i].valorUnitario);
                cmd["VALOR_TOTAL"].SetAsCurrency(sv.VALOR_TOTAL);
                cmd["VALOR_DESCONTO"].SetAsCurrency(sv.VALOR_DESCONTO);
                cmd["ISSQN_TIPOTRIB"].SetAsInteger(1);
                cmd["BASE_CALCULO"].SetAsCurrency(vs.Base);
                cmd["ISS"].SetAsFloat(vs.ISS.ToDouble());
                cmd["VALOR_ISS"].SetAsCurrency(vs.ValorISS);
                cmd["PIS_CST"].SetAsString(sv.PIS_CST);
                cmd["PIS_BASECALC"].SetAsCurrency(vs.BasePIS);
                cmd["PIS"].SetAsFloat(vs.AliquotaPIS.ToDouble());
                cmd["VALOR_PIS"].SetAsCurrency(vs.ValorPIS);
                cmd["COFINS_CST"].SetAsString(sv.COFINS_CST);
                cmd["COFINS_BASECALC"].SetAsCurrency(vs.BaseCOFINS);
                cmd["COFINS"].SetAsFloat(vs.AliquotaCOFINS.ToDouble());
                cmd["VALOR_COFINS"].SetAsCurrency(vs.ValorCOFINS);
                cmd["VALOR_INSS"].SetAsCurrency(vs.ValorINSS);
                cmd["VALOR_IR"].SetAsCurrency(vs.ValorIR);
                cmd["VALOR_CSLL"].SetAsCurrency(vs.ValorCSLL);
                comuns(lidos[i]);
                cmd.Executar(sqlServico);
            }
        }
    }
}

// Writes what was paid and what remains to be paid. The kinds of note that take part differ
// between the two halves.
void TDMNotaFiscal::TPassosGeracao::GravarPagamentos() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    const int valorParcelaCompra = dm.lerInteiro("notafiscal.valor_parcela_compra", 0);
    const std::vector<std::pair<int, Currency>>& partes = partesVendas;
    // Gives each sale's share of the note to the parameter with the number of that sale's place:
    // with sources 12 and 15, TOTAL_ITENS_2 receives the share of 15. A sale without a share gets
    // null.
    auto parPartes = [&](db::TParams& p) {
        for (size_t i = 0; i < origens.Valores().size(); ++i) {
            db::TParam* t = p.FindParam("TOTAL_ITENS_" + std::to_string(i + 1));
            if (!t) continue;
            t->Clear();
            for (const auto& [venda, parte] : partes)
                if (std::to_string(venda) == origens.Valores()[i]) t->SetAsCurrency(parte);
        }
    };
    if (TipoNF == 0 || TipoNF == 5 || TipoNF == 7) {
        db::TIBQuery& pag = g.pag;
        const std::string descricao =
            TipoNF == 0 ? dm.lerTexto("notafiscal.pagamentos.descricao_credito_trocas", "Crédito de trocas") : "";
        g.abrir(pag, sqls.Pagamentos(valorParcelaCompra), origens, [&](db::TParams& p) {
            if (db::TParam* d = p.FindParam("DESCRICAO_FP")) d->SetAsString(descricao);
            parPartes(p);
        });
        // What a sale received, row by row, brought to the note's total
        // where the rounding of the note's computation moved it (a cent of
        // the reverse calculation); a larger gap stays for the sending to
        // tell, naming both amounts. An entry's payments are its
        // instalments less what it withholds, and stay so.
        std::vector<TPagamentoNota> valores;
        // First pass: collects the amounts received, so that they can be adjusted together before
        // the first row is written.
        for (pag.First(); !pag.Eof(); pag.Next())
            if (moeda(pag.FieldByName("VALOR_RECEBIDO")) > Currency())
                valores.push_back({rtl::Trim(texto(pag.FieldByName("TIPO_NFCE"))),
                                   moeda(pag.FieldByName("VALOR_RECEBIDO")), moeda(pag.FieldByName("VALOR_TROCO"))});
        // The tolerance grows with the number of lines and of payments, as each of them may bring
        // its own rounding.
        if (TipoNF == 0)
            AjustarPagamentosAoTotal(valores, tot.TotalNota,
                                     LimiteArredondamentoPagamentos(itens.size() + servs.size(), valores.size()));
        int numeroPagamento = 0;
        // Second pass over the same rows. It must skip exactly the rows the first pass skipped,
        // because numeroPagamento is the index into the adjusted amounts.
        for (pag.First(); !pag.Eof(); pag.Next()) {
            auto P = [&](const char* c) { return pag.FieldByName(c); };
            if (moeda(P("VALOR_RECEBIDO")) <= Currency()) continue;
            const TPagamentoNota& valor = valores[static_cast<size_t>(numeroPagamento)];
            cmd["ITEM"].SetAsInteger(++numeroPagamento);
            cmd["TIPO_PAGAMENTO"].AssignField(*P("TIPO"));
            cmd["FORMA_PAGAMENTO"].AssignField(*P("TIPO_NFCE"));
            cmd["DESCRICAO"].AssignField(*P("DESCRICAO"));
            cmd["VALOR"].SetAsCurrency(valor.Valor);
            cmd["VALOR_TROCO"].SetAsCurrency(valor.Troco);
            // Letters are kept along with the digits, and only the punctuation goes.
            const std::string cnpj = ManterCaracteres(texto(P("CNPJ_CONVENIO")),
                                                      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            if (cnpj.empty())
                cmd["CNPJ_OPERADORA_CARTAO"].Clear();
            else
                cmd["CNPJ_OPERADORA_CARTAO"].SetAsString(cnpj);
            const std::string bandeira = rtl::Trim(texto(P("BANDEIRA_CARTAO")));
            if (bandeira.empty())
                cmd["BANDEIRA_CARTAO"].Clear();
            else
                cmd["BANDEIRA_CARTAO"].SetAsString(bandeira);
            // Joins the two codes; one that is absent adds nothing.
            cmd["CODIGO_AUTORIZACAO_CARTAO"].SetAsString(texto(P("PIX_E2E")) + texto(P("NUMERO_AUTORIZACAO")));
            const std::string titular = ManterCaracteres(texto(P("CPF_CNPJ_TITULAR")), "0123456789");
            // The column is for a CNPJ, so only a holder with 14 digits is written, in the form in
            // which it was read. Any other gives null.
            if (titular.size() == 14)
                cmd["CNPJ_RECEBEDOR"].SetAsString(texto(P("CPF_CNPJ_TITULAR")));
            else
                cmd["CNPJ_RECEBEDOR"].Clear();
            // With the receiver's CNPJ where the table has its column.
            static const std::string sqlPagamento[2] = {
                insercao("NF_PAGAMENTOS", colunas({"ID_NOTAFISCAL", "ITEM", "TIPO_PAGAMENTO", "FORMA_PAGAMENTO",
                                                   "DESCRICAO", "VALOR", "VALOR_TROCO", "CNPJ_OPERADORA_CARTAO",
                                                   "BANDEIRA_CARTAO", "CODIGO_AUTORIZACAO_CARTAO"})),
                insercao("NF_PAGAMENTOS", colunas({"ID_NOTAFISCAL", "ITEM", "TIPO_PAGAMENTO", "FORMA_PAGAMENTO",
                                                   "DESCRICAO", "VALOR", "VALOR_TROCO", "CNPJ_OPERADORA_CARTAO",
                                                   "BANDEIRA_CARTAO", "CODIGO_AUTORIZACAO_CARTAO",
                                                   "CNPJ_RECEBEDOR"}))};
            cmd.Executar(sqlPagamento[cfg.PagamentoComRecebedor ? 1 : 0]);
        }
    }
    // Model "65" has no instalments, and a setting can switch them off for the others.
    if (Modelo != "65" && (TipoNF == 0 || (TipoNF >= 5 && TipoNF <= 8)) && dm.lerLogico("notafiscal.gerar_parcelas", true)) {
        db::TIBQuery& fat = g.fat;
        g.abrir(fat, sqls.Fatura(valorParcelaCompra), origens, parPartes);
        const Currency aPrazo = moeda(fat.FieldByName("FATURA_APRAZO"));
        // Without an amount on credit the header keeps its invoice columns as they are.
        if (!fat.IsEmpty() && aPrazo > Currency()) {
            const Currency subtotal = moeda(fat.FieldByName("FATURA_SUBTOTAL"));
            const Currency desconto = moeda(fat.FieldByName("FATURA_DESCONTO"));
            const Currency d = DescontoFatura(subtotal, desconto, aPrazo);
            // With several records behind the invoice there is no single number to show.
            if (fat.FieldByName("QTD_REGISTROS")->AsInteger() == 1)
                cmd["FATURA_NUMERO"].AssignField(*fat.FieldByName("FATURA_NUMERO"));
            else
                cmd["FATURA_NUMERO"].Clear();
            // The subtotal is rebuilt from the amount on credit, so that subtotal less discount
            // gives exactly that amount: 90.00 on credit with a discount of 10.00 is written as
            // 100.00 and 10.00.
            cmd["FATURA_SUBTOTAL"].SetAsCurrency(aPrazo + d);
            cmd["FATURA_DESCONTO"].SetAsCurrency(d);
            cmd.Executar("update NOTASFISCAIS set FATURA_NUMERO = :FATURA_NUMERO, FATURA_SUBTOTAL = :FATURA_SUBTOTAL, "
                         "FATURA_DESCONTO = :FATURA_DESCONTO where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        }
        db::TIBQuery& parc = g.parc;
        g.abrir(parc, sqls.Parcelas(Opcoes.AtualizarParcelas, valorParcelaCompra), origens, [&](db::TParams& p) {
            if (db::TParam* d = p.FindParam("DATA_EMISSAO")) d->SetAsDate(static_cast<int>(DataEmissao));
            parPartes(p);
        });
        int numeroParcela = 0;
        // The down payment, with an instalment number below 1, is written only when the source
        // itself is of payment type 1.
        const bool aPrazoOrigem = O("TIPO_PAGAMENTO")->AsInteger() == 1;
        for (parc.First(); !parc.Eof(); parc.Next()) {
            // Counted before the test below, so the stored number is the place in the query,
            // including the rows that are skipped.
            ++numeroParcela;
            const int parcela = parc.FieldByName("PARCELA")->AsInteger();
            if (parcela < 1 && !aPrazoOrigem) continue;
            cmd["NUM_PARCELA"].SetAsInteger(numeroParcela);
            std::string numero;
            if (TConsultasNotaFiscal::Entrada(TipoNF)) {
                numero = texto(parc.FieldByName("NUMERO_DOCUMENTO"));
            } else {
                // Document 123 with instalment 2 becomes "0000123/02", and without an instalment
                // number just "0000123". An entry keeps the number of the supplier's document.
                numero = rtl::Format("%7.7d", {parc.FieldByName("NUMERO")->AsInteger()});
                if (parcela > 0) numero += rtl::Format("/%2.2d", {parcela});
            }
            cmd["NUMERO"].SetAsString(numero);
            cmd["DATA_VENCTO"].AssignField(*parc.FieldByName("DATAVENCTO"));
            cmd["VALOR"].SetAsCurrency(moeda(parc.FieldByName("VALOR")));
            static const std::string sqlParcela = insercao(
                "PARCELAS_NOTAFISCAL", colunas({"ID_NOTAFISCAL", "NUM_PARCELA", "NUMERO", "DATA_VENCTO", "VALOR"}));
            cmd.Executar(sqlParcela);
        }
    }
}

// Attaches the texts chosen by the user and, on goods notes, those of the tax rules, then writes
// the adjustments gathered from the items.
void TDMNotaFiscal::TPassosGeracao::GravarTextos() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    for (int c : Dados.InfComplementares) textoNota(c);
    for (int c : Dados.ObsFiscais) textoNota(c);
    if (notaMercadorias) {
        db::TIBQuery& tx = g.tx;
        g.abrir(tx, sqls.Textos(CFOP, (CFOP == 5929 || CFOP == 6929) && !cfg.CodAjusteVinculada.empty()), origens,
                [this](db::TParams& q) { parUF(q); });
        // Read into a list first, so the query is finished before the writing starts.
        std::vector<int> codigos;
        for (tx.First(); !tx.Eof(); tx.Next()) codigos.push_back(tx.FieldByName("CODIGO")->AsInteger());
        for (int c : codigos) textoNota(c);
        // The adjustment rows, numbered by their place in the list.
        for (size_t i = 0; i < ajustes.size(); ++i) {
            const TAjusteICMS& a = ajustes[i];
            // An entry whose values are all zero is left out. Its number is not given to another,
            // so the numbers written may have gaps.
            if (a.Valor1.IsZero() && a.Valor2.IsZero() && a.ReducaoBase.IsZero()) continue;
            // The text comes from the item's rule or from the setting for linked notes, and is not
            // attached through textoNota here.
            cmd["TEXTO"].SetAsInteger(a.Texto);
            cmd["ITEM"].SetAsInteger(static_cast<int>(i) + 1);
            cmd["COD_AJUSTE"].SetAsString(a.CodAjuste);
            cmd["DESCRICAO_COMPLEMENTAR"].SetAsString(dm.lerTexto("notafiscal.ajuste_icms.descricao." + a.CodAjuste, ""));
            cmd["COD_ITEM"].SetAsString(a.Produto);
            cmd["BASECALC_ICMS"].SetAsCurrency(a.Valor1);
            cmd["ALIQ_ICMS"].SetAsFloat(a.Aliquota.ToDouble());
            cmd["VALOR_ICMS"].SetAsCurrency(a.Valor2);
            // This column carries the reduction of the base, which is also part of the entry's
            // key.
            cmd["VALOR_OUTROS"].SetAsCurrency(a.ReducaoBase);
            static const std::string sqlAjuste =
                insercao("NOTASFISCAIS_TEXTOS_AJUSTES",
                         colunas({"ID_NOTAFISCAL", "TEXTO", "ITEM", "COD_AJUSTE", "DESCRICAO_COMPLEMENTAR", "COD_ITEM",
                                  "BASECALC_ICMS", "ALIQ_ICMS", "VALOR_ICMS", "VALOR_OUTROS"}));
            cmd.Executar(sqlAjuste);
        }
    }
}

// Writes what the user entered about related processes and documents, then the keys of the notes
// that this one refers to.
void TDMNotaFiscal::TPassosGeracao::GravarReferencias() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    for (const TProcesso& p : Dados.Processos) {
        cmd["NUMERO"].SetAsString(p.Numero);
        cmd["ORIGEM"].SetAsInteger(p.Origem);
        cmd.Executar(insercao("NF_PROCESSOS", colunas({"ID_NOTAFISCAL", "NUMERO", "ORIGEM"})));
    }
    // Starts again at zero for each table, since the rows are numbered within their own.
    int n = 0;
    for (const TDocArrecadacao& d : Dados.DocsArrecadacao) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["CODIGO_DA"].SetAsInteger(d.Modelo);
        cmd["UF"].SetAsString(d.UF);
        cmd["NUMERO"].SetAsString(d.Numero);
        cmd["AUTENTICACAO"].SetAsString(d.Autenticacao);
        cmd["VALOR"].SetAsCurrency(d.Valor);
        cmd["DATA_VENCIMENTO"].SetAsDate(d.DataVencimento);
        cmd["DATA_PAGAMENTO"].SetAsDate(d.DataPagamento);
        cmd.Executar(insercao("NF_DA", colunas({"ID_NOTAFISCAL", "ITEM", "CODIGO_DA", "UF", "NUMERO", "AUTENTICACAO",
                                                "VALOR", "DATA_VENCIMENTO", "DATA_PAGAMENTO"})));
    }
    n = 0;
    for (const TDocFiscal& d : Dados.DocsFiscais) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["TIPO"].SetAsInteger(d.TipoOperacao);
        cmd["EMITENTE"].SetAsInteger(d.Emissao);
        cmd["PESSOA"].SetAsInteger(d.Codigo);
        cmd["CODIGO_MODELO"].SetAsString(d.Modelo);
        cmd["SERIE"].SetAsString(d.Serie);
        cmd["SUBSERIE"].SetAsString(rtl::IntToStr(d.Subserie));
        cmd["NUMERO"].SetAsInteger(rtl::StrToIntDef(d.Numero, 0));
        cmd["DATA_EMISSAO"].SetAsDate(d.DataEmissao);
        cmd.Executar(insercao("NF_DF", colunas({"ID_NOTAFISCAL", "ITEM", "TIPO", "EMITENTE", "PESSOA", "CODIGO_MODELO",
                                                "SERIE", "SUBSERIE", "NUMERO", "DATA_EMISSAO"})));
    }
    n = 0;
    for (const TCupomFiscal& c : Dados.CuponsFiscais) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["CODIGO_MODELO"].SetAsString(c.CodigoModelo);
        cmd["SERIE_ECF"].SetAsString(c.SerieECF);
        cmd["CAIXA_ECF"].SetAsInteger(c.CaixaECF);
        cmd["NUMERO"].SetAsInteger(c.Numero);
        cmd["DATA_EMISSAO"].SetAsDate(c.DataEmissao);
        cmd.Executar(insercao("NF_CF", colunas({"ID_NOTAFISCAL", "ITEM", "CODIGO_MODELO", "SERIE_ECF", "CAIXA_ECF",
                                                "NUMERO", "DATA_EMISSAO"})));
    }
    // The keys are collected from up to two queries and written together at the end.
    std::vector<std::string> chavesReferenciadas;
    if (TipoNF == 6 || TipoNF == 10) {
        db::TIBQuery& ref = g.ref;
        g.abrir(ref, sqls.NFeReferenciadas(), origens);
        for (ref.First(); !ref.Eof(); ref.Next()) chavesReferenciadas.push_back(texto(ref.FieldByName("NFE_CHAVE")));
    }
    // A sale refers to its consumer documents when it is linked to them, or always if the setting
    // says so.
    if (TipoNF == 0 && (referenciaConsumidor || dm.lerLogico("notafiscal.sempre_referenciar_nfce", false))) {
        // The same query object as above. Its earlier rows are already in the list, so it can be
        // opened again with another text.
        db::TIBQuery& ref = g.ref;
        g.abrir(ref, sqls.NFCeReferenciadas(), origens);
        for (ref.First(); !ref.Eof(); ref.Next()) {
            std::string chave = texto(ref.FieldByName("NFE_CHAVE"));
            // A document without a stored key gets one built from its own date, series, number,
            // emission type and code, together with the company's state and CNPJ. A series that is
            // not a number counts as 0 and an unreadable model as 65.
            if (chave.empty())
                chave = MontarChaveAcesso(UFParaCodigoUF(ufEmpresa), ref.FieldByName("DATAEMISSAO")->AsDateTime(),
                                          ManterCaracteres(parametros.GetCNPJCPF(), "0123456789"),
                                          rtl::StrToIntDef(texto(ref.FieldByName("SERIE")), 0),
                                          ref.FieldByName("NUMERO")->AsInteger(),
                                          ref.FieldByName("NFE_TIPO_EMISSAO")->AsInteger(),
                                          ref.FieldByName("CODIGO")->AsInteger(),
                                          rtl::StrToIntDef(texto(ref.FieldByName("MODELO")), 65));
            chavesReferenciadas.push_back(chave);
        }
    }
    for (const std::string& c : chavesReferenciadas) {
        cmd["CHAVE_NFE"].SetAsString(c);
        // Goes by the primary key, so a key that comes up twice is kept once.
        cmd.Executar("update or insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (:ID_NOTAFISCAL, :CHAVE_NFE)");
    }
}

// Records the new note in its sources, which is how LerOrigem finds it when the same source is
// used again. It runs once the note's rows are written, in the same transaction.
void TDMNotaFiscal::TPassosGeracao::VincularOrigens() {
    const TOrigens& origens = *origensLidas;
    const TConsultasNotaFiscal& sqls = *consultas;
    TIBSQL& q = g.cmd.Preparado(sqls.Vinculo());
    origens.Atribuir(q.Params());
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
    // Not every kind of source stores the number, model and series of the note, so these
    // parameters are set only where the statement has them.
    if (db::TParam* p = q.Params().FindParam("NUMERO_NOTAFISCAL")) p->SetAsInteger(Numero);
    if (db::TParam* p = q.Params().FindParam("MODELO")) p->SetAsString(Modelo);
    if (db::TParam* p = q.Params().FindParam("SERIE")) p->SetAsString(Serie);
    q.ExecQuery();
    q.Close();
    // The receivables of the sales are the note's instalments: each one
    // names the note (a receivable of a note that was cancelled or voided
    // takes the new one), as a receivable's own note does.
    if (TipoNF == 0) {
        TIBSQL& r = g.cmd.Preparado(sqls.VinculoReceber());
        origens.Atribuir(r.Params());
        r.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        r.ExecQuery();
        r.Close();
    }
}

// Closes the service orders whose numbers are those of the sales, when the setting asks for it.
void TDMNotaFiscal::TPassosGeracao::FaturarOrdensServico() {
    const TOrigens& origens = *origensLidas;
    if (TipoNF == 0 && dm.lerInteiro("os.modo_faturamento", 1) == 2) {
        int existe = 0;
        {
            // The table does not exist in every database, and preparing an update on it would then
            // fail, so its existence is checked first.
            TIBSQL& q = g.cmd.Preparado("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'ORDSERV'");
            q.ExecQuery();
            existe = q.Fields(0)->AsInteger();
            q.Close();
        }
        if (existe) {
            // With coalesce an order that was closed before keeps its date and time, and only
            // empty ones take the current moment.
            TIBSQL& q = g.cmd.Preparado("update ORDSERV set SITUACAO = 4, DATA_ENCERRAMENTO = coalesce(DATA_ENCERRAMENTO, "
                            "current_date), HORA_ENCERRAMENTO = coalesce(HORA_ENCERRAMENTO, current_time) where NUMERO in " +
                            origens.ListaParametros());
            origens.Atribuir(q.Params());
            q.ExecQuery();
            q.Close();
        }
    }
}

// Runs on the transaction of the note, so a note that is rolled back leaves no audit row behind.
void TDMNotaFiscal::TPassosGeracao::GravarAuditoria() {
    TIBSQL& q = g.cmd.Preparado("execute procedure SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, "
                    ":DATAHORA, :JUSTIFICATIVA)");
    q.ParamByName("TABELA")->SetAsString("NOTASFISCAIS");
    q.ParamByName("TIPO")->SetAsString("I");
    q.ParamByName("CHAVE")->SetAsString(rtl::IntToStr(id));
    q.ParamByName("USUARIO")->SetAsInteger(dm.Usuario);
    q.ParamByName("SUPERVISOR")->Clear();
    q.ParamByName("TERMINAL")->SetAsString(rtl::Trim(NomeComputador()));
    q.ParamByName("DATAHORA")->Clear();
    q.ParamByName("JUSTIFICATIVA")->Clear();
    q.ExecQuery();
    q.Close();
}

int TDMNotaFiscal::GerarNotaFiscal(const std::string& Modelo, const std::string& Serie, int TipoNF, int CFOP,
                                   const std::string& Natureza, const std::vector<std::string>& Origens, int Numero,
                                   int Destinacao, int DestinoOperacao, int Presenca, int Frete,
                                   double AliquotaFunrural, rtl::TDateTime DataEmissao, rtl::TDateTime DataSaida,
                                   const TDadosAdicionais& Dados, const TOpcoesNotaFiscal& Opcoes) {
    // 1: the model, before anything is read or written.
    if (!modeloValido(Modelo)) throw rtl::Exception(rtl::Format("Modelo %s inválido", {Modelo}));
    // Also checks the kind, so a wrong one ends the call before the transaction starts.
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    // Every read and write of the generation runs on the module's one
    // transaction, with statements prepared once and kept.
    if (!FGeracao) FGeracao = std::make_unique<TGeracao>(FBancoDados);
    // The values of the note before must not reach this one: a parameter that nobody sets has to
    // be null and not an old value.
    FGeracao->cmd.Limpar();
    // Declared before the steps, so it is destroyed after them. When an exception leaves this
    // function, Commit has not been reached and the work of the transaction is undone.
    db::TTransactionGuard guarda(FGeracao->tr);
    FGeracao->tr.EnsureStarted();
    TPassosGeracao passos(*this, tipo, Modelo, Serie, TipoNF, CFOP, Natureza, Origens, Numero, Destinacao,
                          DestinoOperacao, Presenca, Frete, AliquotaFunrural, DataEmissao, DataSaida, Dados, Opcoes);
    // The order of these calls is fixed: each step reads fields that an earlier one filled, and
    // the first three write nothing of the note, so that most refusals come before the sequence is
    // locked.
    passos.PrepararContexto();
    passos.LerOrigem();
    passos.CalcularItens();
    passos.ReservarNumero();
    passos.GravarCabecalho();
    passos.GravarEntregaTransporte();
    passos.LerImportacao();
    passos.GravarItens();
    passos.GravarServicos();
    passos.GravarPagamentos();
    passos.GravarTextos();
    passos.GravarReferencias();
    passos.VincularOrigens();
    passos.FaturarOrdensServico();
    // 25: the next number is the note's + 1.
    SetProximoNumero(Modelo, Serie, &FGeracao->tr, Numero + 1, TipoNF);
    // Last of the writes, once everything it reports has succeeded.
    passos.GravarAuditoria();
    // 27.
    guarda.Commit();
    // Reached only after the commit, so the id returned belongs to a stored note.
    return passos.id;
}

// Defined here and not in the class, because the settings and the generation are held by pointers
// to types that are only complete in this file.
TDMNotaFiscal::~TDMNotaFiscal() = default;

}  // namespace quarv
