// Editing the service rows of a note: the rules that keep each row's ISS,
// PIS, COFINS and withholdings in step with what the user types, the texts
// of its code columns, and the sums over the rows the documents read.
#include <string>

#include "common/Parametro.h"
#include "business/invoices/issuing/CalculoItemNota.h"
#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;
using V = TValorExato;

// Copies the current service row into a plain record, the only view of the row that the tax
// functions get. It reads the dataset at each call, so it sees values just typed, and inside
// PercorrerLinhas the row being visited. Amounts computed from it, such as VALOR_ISS, are not part
// of it.
TServicoCalculoNota TDMNotasFiscais::ServicoCalculo() {
    TDataSet& S = dstServicos;
    TServicoCalculoNota s;
    s.VALOR_TOTAL = Moeda(S, "VALOR_TOTAL");
    s.VALOR_FRETE = Moeda(S, "VALOR_FRETE");
    s.VALOR_SEGURO = Moeda(S, "VALOR_SEGURO");
    s.VALOR_DESPESAS = Moeda(S, "VALOR_DESPESAS");
    s.VALOR_DESCONTO = Moeda(S, "VALOR_DESCONTO");
    s.BASE_CALCULO = Moeda(S, "BASE_CALCULO");
    s.PIS_BASECALC = Moeda(S, "PIS_BASECALC");
    s.COFINS_BASECALC = Moeda(S, "COFINS_BASECALC");
    s.QUANTIDADE = TaxaCampo(S, "QUANTIDADE");
    s.ISS = TaxaCampo(S, "ISS");
    s.INSS = TaxaCampo(S, "INSS");
    s.IR = TaxaCampo(S, "IR");
    s.CSLL = TaxaCampo(S, "CSLL");
    s.PIS = TaxaCampo(S, "PIS");
    s.COFINS = TaxaCampo(S, "COFINS");
    s.PIS_CST = S.FieldByName("PIS_CST")->AsString();
    s.COFINS_CST = S.FieldByName("COFINS_CST")->AsString();
    return s;
}

// These members apply the free functions of the same name to the current row. The quarv:: prefix
// is needed, because the plain name would find the member itself and not compile with an argument.
Currency TDMNotasFiscais::BasePISServico() { return quarv::BasePISServico(ServicoCalculo()); }
Currency TDMNotasFiscais::BaseCOFINSServico() { return quarv::BaseCOFINSServico(ServicoCalculo()); }
Currency TDMNotasFiscais::ValorPISServico() { return quarv::ValorPISServico(ServicoCalculo()); }
Currency TDMNotasFiscais::ValorCOFINSServico() { return quarv::ValorCOFINSServico(ServicoCalculo()); }
// ISS alone among these values takes the configured rounding, the same one that ArredondarISSQN
// applies.
Currency TDMNotasFiscais::ValorISSServico() {
    return quarv::ValorISSServico(ServicoCalculo(), FConfig.TipoArredondamentoISSQN);
}
Currency TDMNotasFiscais::ValorINSSServico() { return quarv::ValorINSSServico(ServicoCalculo()); }
Currency TDMNotasFiscais::ValorIRServico() { return quarv::ValorIRServico(ServicoCalculo()); }
Currency TDMNotasFiscais::ValorCSLLServico() { return quarv::ValorCSLLServico(ServicoCalculo()); }
// Besides the row, this base depends on the CRT in the note's header, so TabelaPrincipal must
// stand on the note the row belongs to.
Currency TDMNotasFiscais::BaseISSQNServico() {
    return quarv::BaseISSQNServico(ServicoCalculo(), TabelaPrincipal.FieldByName("CRT")->AsInteger());
}
Currency TDMNotasFiscais::ArredondarISSQN(const V& Valor) {
    return quarv::ArredondarISSQN(Valor, FConfig.TipoArredondamentoISSQN);
}

namespace edicaoservicos {

// Adds one column over the service rows; no rows give 0. With soTributados only rows of type 0 or
// 1 count: amounts of 1.00, 2.00 and 4.00 with types 0, 1 and 2 add up to 3.00 instead of 7.00.
Currency somarServicos(TDataSet& d, const char* campo, bool soTributados = false) {
    Currency s;
    PercorrerLinhas(d, [&] {
        if (soTributados) {
            TField* t = d.FieldByName("PISCOFINS_TIPOTRIB");
            // Null is tested apart because 0 is a type of its own, "Não retida". The return leaves
            // only the lambda, so the walk goes on with the next row.
            if (t->IsNull() || (t->AsInteger() != 0 && t->AsInteger() != 1)) return;
        }
        s += Moeda(d, campo);
    });
    return s;
}

}  // namespace edicaoservicos
using namespace edicaoservicos;

Currency TDMNotasFiscais::SomarBaseServicos() { return somarServicos(dstServicos, "BASE_CALCULO"); }
Currency TDMNotasFiscais::SomarISSServicos() { return somarServicos(dstServicos, "VALOR_ISS"); }
Currency TDMNotasFiscais::SomarPISServicos() { return somarServicos(dstServicos, "VALOR_PIS"); }
Currency TDMNotasFiscais::SomarCOFINSServicos() { return somarServicos(dstServicos, "VALOR_COFINS"); }
Currency TDMNotasFiscais::SomarPISServicosTributados() { return somarServicos(dstServicos, "VALOR_PIS", true); }
Currency TDMNotasFiscais::SomarCOFINSServicosTributados() { return somarServicos(dstServicos, "VALOR_COFINS", true); }

// The sums of INSS, IR and CSLL compute each row again from its base and rate instead of adding
// the stored amounts, as the sums above do. They work because ValorINSSServico and its like read
// whichever row dstServicos stands on during the walk.
Currency TDMNotasFiscais::SomarINSSServicos() {
    Currency s;
    PercorrerLinhas(dstServicos, [&] { s += ValorINSSServico(); });
    return s;
}
Currency TDMNotasFiscais::SomarIRServicos() {
    Currency s;
    PercorrerLinhas(dstServicos, [&] { s += ValorIRServico(); });
    return s;
}
Currency TDMNotasFiscais::SomarCSLLServicos() {
    Currency s;
    PercorrerLinhas(dstServicos, [&] { s += ValorCSLLServico(); });
    return s;
}

// Gives the one ISS rate shared by the rows and throws if two neighbours differ, so 5, 5 and 2
// fail at the third row. SameValue allows for floating-point noise. No rows, or a negative rate,
// give 0.
double TDMNotasFiscais::AliquotaISSQNServicos() {
    double aliquota = 0;
    bool primeira = true;
    PercorrerLinhas(dstServicos, [&] {
        const double iss = dstServicos.FieldByName("ISS")->AsFloat();
        // Without the flag the first row would be compared with the initial 0, and a note with a
        // single rate of 5 would be refused.
        if (!primeira && !rtl::SameValue(iss, aliquota)) throw rtl::Exception("Alíquota de ISSQN dos itens não coincidem");
        aliquota = iss;
        primeira = false;
    });
    return aliquota > 0 ? aliquota : 0;
}

// Same walk for the ISSQN type, compared exactly as it is an integer. Callers must expect 255, the
// answer for a note without service rows.
int TDMNotasFiscais::TipoTributacaoISSQNServicos() {
    int tipo = 255;
    bool primeira = true;
    PercorrerLinhas(dstServicos, [&] {
        const int t = dstServicos.FieldByName("ISSQN_TIPOTRIB")->AsInteger();
        if (!primeira && t != tipo) throw rtl::Exception("Tipo de tributação dos itens não coincidem");
        tipo = t;
        primeira = false;
    });
    return tipo;
}

// Assigns through the field, so the rule on VALOR_TOTAL runs next and brings the bases and taxes
// up to date.
void TDMNotasFiscais::AtualizarValorTotalServico() {
    TDataSet& S = dstServicos;
    S.FieldByName("VALOR_TOTAL")->SetAsCurrency(
        ValorTotalItem(S.FieldByName("QUANTIDADE")->AsFloat(), S.FieldByName("VALOR_UNITARIO")->AsFloat()));
}

void TDMNotasFiscais::AtualizarValorUnitarioServico() {
    TDataSet& S = dstServicos;
    const double u = ValorUnitarioItem(Moeda(S, "VALOR_TOTAL"), S.FieldByName("QUANTIDADE")->AsFloat());
    TField* unitario = S.FieldByName("VALOR_UNITARIO");
    if (rtl::SameValue(u, unitario->AsFloat())) return;
    AtribuirSemRegra(*unitario, u);
}

void TDMNotasFiscais::AtualizarCargaTributariaServico() {
    TDataSet& S = dstServicos;
    TDataSet& N = TabelaPrincipal;
    // The service code is padded with zeros to four digits for the lookup, so 702 is passed as
    // "0702".
    const double carga = AliquotaAproximadaTributos(
        rtl::Trim(N.FieldByName("TIPO")->AsString()), N.FieldByName("DESTINACAO_MERCADORIAS")->AsInteger(),
        rtl::Format("%4.4d", {S.FieldByName("TIPO_SERVICO")->AsInteger()}), S.FieldByName("NBS")->AsString(), "",
        S.FieldByName("NCM")->AsString(), "000", 9);
    const Currency c = Currency::FromDouble(carga);
    // Compared as Currency, so digits beyond its precision cause no write. A null is filled even
    // when the rate is 0.
    if (S.FieldByName("CARGA_TRIBUTARIA")->IsNull() || Moeda(S, "CARGA_TRIBUTARIA") != c)
        S.FieldByName("CARGA_TRIBUTARIA")->SetAsCurrency(c);
}

// Installs the calculated fields, defaults, rules and column texts of the service rows. The rules
// form a chain in which each one assigns a field and that field's own rule goes on. A quantity of
// 2 at 50.00 sets the total to 100.00; with a discount of 10.00 the ISS base becomes 90.00, and
// its rule then renews ISS, INSS, IR and CSLL.
void TDMNotasFiscais::prepararServicos() {
    TDataSet& S = dstServicos;
    S.AddField("VALOR_TRIBUTOS", db::TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    S.AddField("VALOR_CONTABIL", db::TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    // Both fields are derived whenever the row is read. A total of 100.00 with discount 10.00,
    // freight 5.00, insurance 2.00 and expenses 1.00 gives a VALOR_CONTABIL of 98.00.
    S.OnCalcFields = [](TDataSet& d) {
        const Currency total = Moeda(d, "VALOR_TOTAL"), desconto = Moeda(d, "VALOR_DESCONTO");
        d.FieldByName("VALOR_TRIBUTOS")->SetAsCurrency(
            ValorTributosItem(total, desconto, TaxaCampo(d, "CARGA_TRIBUTARIA")));
        d.FieldByName("VALOR_CONTABIL")->SetAsCurrency(total - desconto + Moeda(d, "VALOR_FRETE") +
                                                       Moeda(d, "VALOR_SEGURO") +
                                                       Moeda(d, "VALOR_DESPESAS"));
    };
    // The handler already set is kept and called first, since the assignment would otherwise drop
    // it. The two defaults come after it and so prevail.
    db::TDataSetNotifyEvent novo = S.OnNewRecord;
    S.OnNewRecord = [novo](TDataSet& d) {
        if (novo) novo(d);
        d.FieldByName("SOMAR_TOTAL")->SetAsInteger(1);
        d.FieldByName("CARGA_TRIBUTARIA")->SetAsInteger(0);
    };
    S.AfterDelete = [this](TDataSet&) { RecalcularTotais(); };

    // Ties one rule to several fields. While the note is being saved the rules are silent, so
    // values written by the save do not set off the chain. A field holds a single OnChange, so
    // naming it in a second call would replace its first rule. The rule is captured by value
    // because it outlives this method.
    auto regra = [this](std::initializer_list<const char*> campos, std::function<void()> r) {
        for (const char* c : campos)
            dstServicos.FieldByName(c)->OnChange = [this, r](TField&) {
                if (!GetGravando()) r();
            };
    };
    auto atribuir = [this](const char* campo, Currency v) { dstServicos.FieldByName(campo)->SetAsCurrency(v); };
    // Freight, insurance and expenses stay out of the ISS base, so their rule further down renews
    // only the PIS and COFINS bases.
    auto baseISS = [this, atribuir] {
        atribuir("BASE_CALCULO", Moeda(dstServicos, "VALOR_TOTAL") - Moeda(dstServicos, "VALOR_DESCONTO"));
    };
    auto basesPISCOFINS = [this, atribuir] {
        atribuir("PIS_BASECALC", BasePISServico());
        atribuir("COFINS_BASECALC", BaseCOFINSServico());
    };
    regra({"QUANTIDADE", "VALOR_UNITARIO"}, [this] { AtualizarValorTotalServico(); });
    // One rule serves both a typed total and one computed from quantity and unit value. The bases
    // are derived from the total already in the field.
    regra({"VALOR_TOTAL"}, [this, baseISS, basesPISCOFINS] {
        AtualizarValorUnitarioServico();
        baseISS();
        basesPISCOFINS();
    });
    regra({"VALOR_DESCONTO"}, [baseISS, basesPISCOFINS] {
        baseISS();
        basesPISCOFINS();
    });
    regra({"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}, basesPISCOFINS);
    // Runs for a derived base and for one typed over it, so a corrected base reaches the four
    // amounts too.
    regra({"BASE_CALCULO"}, [this, atribuir] {
        atribuir("VALOR_ISS", ValorISSServico());
        atribuir("VALOR_INSS", ValorINSSServico());
        atribuir("VALOR_IR", ValorIRServico());
        atribuir("VALOR_CSLL", ValorCSLLServico());
    });
    regra({"ISS"}, [this, atribuir] { atribuir("VALOR_ISS", ValorISSServico()); });
    regra({"INSS"}, [this, atribuir] { atribuir("VALOR_INSS", ValorINSSServico()); });
    regra({"IR"}, [this, atribuir] { atribuir("VALOR_IR", ValorIRServico()); });
    regra({"CSLL"}, [this, atribuir] { atribuir("VALOR_CSLL", ValorCSLLServico()); });
    regra({"PIS", "PIS_BASECALC"}, [this, atribuir] { atribuir("VALOR_PIS", ValorPISServico()); });
    // Changing the CST renews only the base; the rule on PIS_BASECALC then computes VALOR_PIS.
    // COFINS works the same way.
    regra({"PIS_CST"}, [this, atribuir] { atribuir("PIS_BASECALC", BasePISServico()); });
    regra({"COFINS", "COFINS_BASECALC"}, [this, atribuir] { atribuir("VALOR_COFINS", ValorCOFINSServico()); });
    regra({"COFINS_CST"}, [this, atribuir] { atribuir("COFINS_BASECALC", BaseCOFINSServico()); });
    regra({"NCM", "NBS"}, [this] { AtualizarCargaTributariaServico(); });
    regra({"TIPO_SERVICO"}, [this] {
        AtualizarCargaTributariaServico();
        TField* lista = dstServicos.FieldByName("TIPO_SERVICO");
        std::string cnae;
        LerConfiguracao("notasfiscais.servicos.cnae_lst." + lista->AsString(), "", true, cnae, FBancoDados);
        // Cleared when no CNAE is configured for the code, so that the one of the service chosen
        // before does not stay on the row.
        if (cnae.empty()) dstServicos.FieldByName("CNAE_LST")->Clear();
        else dstServicos.FieldByName("CNAE_LST")->SetAsString(cnae);
    });

    // Texts of the code columns.
    TField* tipoISS = S.FieldByName("ISSQN_TIPOTRIB");
    // Null and values outside 1 to 4 show as blank; 2 shows as "2 - Retida", at index 1.
    tipoISS->OnGetText = [](TField& f, std::string& t, bool) {
        static const char* const nomes[] = {"1 - Normal", "2 - Retida", "3 - Substituta", "4 - Isenta"};
        const int v = f.IsNull() ? 0 : f.AsInteger();
        t = v >= 1 && v <= 4 ? nomes[v - 1] : std::string();
    };
    // Only the first character counts, so the text shown by OnGetText, such as "2 - Retida", is
    // read back as 2.
    tipoISS->OnSetText = [](TField& f, const std::string& t) {
        if (t.empty()) return f.Clear();
        // A first character that is no digit is refused, not stored as 0.
        f.SetAsInteger(rtl::StrToInt(t.substr(0, 1)));
    };
    TField* tipoPIS = S.FieldByName("PISCOFINS_TIPOTRIB");
    tipoPIS->OnGetText = [](TField& f, std::string& t, bool) {
        t = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "Não retida" : f.AsInteger() == 1 ? "Retida" : "";
    };
    // Case and outer spaces do not matter; "Não retida" goes through the same conversion as the
    // input, so its accented letter compares alike. Blank is stored as 2 and unknown text as -1.
    // Both show as blank and are left out of the sums with soTributados.
    tipoPIS->OnSetText = [](TField& f, const std::string& t) {
        const std::string v = rtl::AnsiUpperCase(rtl::Trim(t));
        f.SetAsInteger(v == rtl::AnsiUpperCase("Não retida") ? 0 : v == "RETIDA" ? 1 : v.empty() ? 2 : -1);
    };
    // Accepts a bare code or a list entry with its description: "702 - Engenharia" is stored as
    // "702".
    S.FieldByName("TIPO_SERVICO")->OnSetText = [](TField& f, const std::string& t) {
        if (t.empty()) return f.Clear();
        const size_t p = t.find('-');
        f.SetAsString(p == std::string::npos ? t : rtl::Trim(t.substr(0, p)));
    };
}

}  // namespace quarv
