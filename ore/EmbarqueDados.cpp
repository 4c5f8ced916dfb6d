/*
 * Prices a shipment of ore from its lots and keeps the shipment's record, its lots and the lots'
 * situations in step. Valores is the working copy of the figures: lerValores fills it from the
 * fields, CalcularValores or TotalizarLotes works on it, and escreverRegistro puts it back with
 * escrevendo_ raised so that the field events stay quiet. A typed figure takes that path through
 * campoAlterado; a change in Lotes counts only once Recalcular is called. The lots live in memory
 * during an edit and reach the database in AntesConfirmar.
 */
#include "ore/EmbarqueDados.h"

#include <cmath>

#include "common/UnitDados.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "common/TransacaoPropria.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv::vovozez {

using rtl::Currency;

Currency TEmbarque::ValorPenalTotal() const {
    Currency t;
    for (const Currency& v : ValorPenalTeor) t += v;
    return t;
}

namespace {
// Money is rounded at each step rather than at the end, so that the amounts shown add up to the
// cent.
Currency Centavos(double v) { return Currency::FromDouble(Arredondar2(v)); }
}  // namespace

// Derives the dry weight, penalties, contained tin, prices and taxes from the typed figures. The
// order matters: the penalties need the dry weight, the value needs the penalties and the
// contained tin, and the taxes need the value. Example: 1000 kg wet at 10% moisture is 900 kg dry,
// and at 60% tin holds 540 kg.
void CalcularValores(TEmbarque& e) {
    e.PesoSeco = (100 - e.PercUmidade) * e.PesoUmido / 100;
    // The penalties use the dollar at Currency's precision, while the prices further down use the
    // unrounded field.
    const double dolar = Currency::FromDouble(e.ValorDolar).ToDouble();
    for (int i = 0; i < 7; ++i) {
        const double p = e.Teor[i] - e.DescTeor[i];
        // An impurity below its allowance costs nothing and earns no credit.
        e.PenalTeor[i] = p >= 0 ? p : 0;
        // The rate is in dollars per percentage point per 1000 kg dry. A rate of 5, a dollar of 4,
        // an excess of 0.5 and 900 kg give 5 * 4 * 0.5 * 900 / 1000 = 9.00.
        e.ValorPenalTeor[i] = Centavos(e.ValorPenalPorcTeor[i].ToDouble() * dolar * e.PenalTeor[i] * e.PesoSeco / 1000);
    }
    const Currency total = e.ValorPenalTotal();
    // The penalties spread over each dry kilogram, 9.00 / 900 = 0.01 in the same example; zero
    // when there is no dry weight to divide by.
    const Currency pk = e.PesoSeco > 0 ? Centavos(total.ToDouble() / e.PesoSeco) : Currency();
    e.EstanhoContido = e.TeorEstanho * e.PesoSeco / 100;
    // Only an overriding shipment is priced from its own indexes; otherwise ValorKg and
    // ValorEmbarque stay as the lots' totals left them. With an LME of 20000, a dollar of 4 and
    // 100%, the kilogram is 20 * 4 * 0.60 - 0.01 = 47.99 and the shipment 20 * 4 * 540 - 9 =
    // 43191.00.
    if (e.SobreporIndexadores != 0) {
        e.ValorKg = Centavos(e.ValorLME / 1000 * e.ValorDolar * e.PercLME / 100 * e.TeorEstanho / 100) - pk;
        e.ValorEmbarque = Centavos(e.ValorLME / 1000 * e.ValorDolar * e.PercLME / 100 * e.EstanhoContido) - total;
    }
    if (e.ICMS == 0 && e.CFEM != 0) {
        // Here the value already includes the CFEM, so it is divided out: 1020.00 at 2% gives a
        // base of 1000.00. The tax is taken as the remainder, 20.00, so that base and tax add up
        // to the value exactly.
        const Currency base = Centavos(e.ValorEmbarque.ToDouble() / (e.CFEM / 100 + 1));
        e.ValorCFEM = e.ValorEmbarque - base;
        e.ValorNF = e.ValorEmbarque - e.ValorCFEM;
        e.ValorKgNF = e.PesoUmido != 0 ? e.ValorNF.ToDouble() / e.PesoUmido : 0;
        e.ValorICMS = Currency();
    } else {
        // The price per wet kilogram that gives the value after ICMS, up to
        // the next whole cent (the quotient first brought to 1e-9 so that a
        // binary remainder does not raise an exact cent).
        if (e.PesoUmido != 0) {
            // For a value of 880.00, ICMS of 12% and 300 kg wet, 880 / 0.88 / 300 * 100 is 333.33
            // cents, raised to 3.34. The invoice is then 3.34 * 300 = 1002.00 and its ICMS 120.24.
            // With both rates at zero this branch still rounds the price up. A rate of 100 would
            // divide by zero, which is why ValidarICMS stops short of it.
            const double centavos = e.ValorEmbarque.ToDouble() / ((100 - e.ICMS) / 100) / e.PesoUmido * 100;
            e.ValorKgNF = Arredondar2(std::ceil(std::round(centavos * 1e9) / 1e9) / 100);
        } else {
            e.ValorKgNF = 0;
        }
        e.ValorNF = Centavos(Currency::FromDouble(e.ValorKgNF).ToDouble() * e.PesoUmido);
        e.ValorICMS = Centavos(e.ICMS * e.ValorNF.ToDouble() / 100);
        e.ValorCFEM = Currency();
    }
}

// Adds the lots up, turns the sums into averages, then lets CalcularValores derive the rest. The
// dry weight is not set here: it comes back there from the wet weight and the moisture. Contents
// are weighted, so 100 kg dry at 60% tin and 300 kg at 40% hold 180 kg in 400, which is 45% and
// not the plain mean of 50%.
std::string TotalizarLotes(TEmbarque& e, const std::vector<TLote>& lotes) {
    double su = 0, ss = 0, ssn = 0, sfe = 0, st[7] = {}, sd[7] = {}, sp[7] = {};
    Currency sr[7] = {}, sv[7] = {}, penalidades, valor;
    Currency refLME, refDolar;
    bool lmeDiferente = false, dolarDiferente = false;
    // The first non-zero quote becomes the reference and a later one that differs raises the flag,
    // which then stays up. The comparison is made in Currency, so that binary remainders do not
    // count as a difference.
    auto conferir = [](Currency v, Currency& ref, bool& diferente) {
        if (diferente) return;
        if (ref == Currency()) ref = v;
        else if (v != ref) diferente = true;
    };
    for (const TLote& l : lotes) {
        su += l.PesoUmido;
        ss += l.PesoSeco;
        ssn += l.EstanhoContido;
        // Iron is weighed on the wet weight, unlike the tin and the impurities below, which go by
        // the dry weight; the average further down therefore divides by the wet total.
        sfe += l.TeorFerro * l.PesoUmido / 100;
        Currency pl;
        for (int i = 0; i < 7; ++i) {
            st[i] += l.Teor[i] * l.PesoSeco / 100;
            sd[i] += l.DescTeor[i] * l.PesoSeco / 100;
            sp[i] += l.PenalTeor[i] * l.PesoSeco / 100;
            sr[i] += l.ValorPenalPorcTeor[i];
            sv[i] += l.ValorPenalTeor[i];
            pl += l.ValorPenalTeor[i];
        }
        penalidades += pl;
        // Each lot is priced at its own quotes and rounded by itself, so the shipment's value is
        // the sum of the lots' values and not a price worked out from the averages.
        valor += Centavos(l.ValorLME / 1000 * l.ValorDolar * l.PercLMEBase / 100 * l.EstanhoContido) - pl;
        conferir(Currency::FromDouble(l.ValorLME), refLME, lmeDiferente);
        conferir(Currency::FromDouble(l.ValorDolar), refDolar, dolarDiferente);
    }
    const int n = static_cast<int>(lotes.size());
    // Read once at the start: the flag may be turned on below for a differing LME, and the dollar
    // still has to be handled in the same run.
    const bool sobrepor = e.SobreporIndexadores != 0;
    if (!sobrepor) e.ValorEmbarque = valor;
    e.TeorFerro = su == 0 ? 0 : sfe / su * 100;
    e.PesoUmido = su;
    // Without dry weight there is nothing to average by, so the contents and penalties are cleared
    // instead of divided.
    if (ss == 0) {
        e.PercUmidade = 0;
        e.TeorEstanho = 0;
        for (int i = 0; i < 7; ++i) {
            e.Teor[i] = e.DescTeor[i] = e.PenalTeor[i] = 0;
            e.ValorPenalPorcTeor[i] = e.ValorPenalTeor[i] = Currency();
        }
        if (!sobrepor) e.ValorKg = Currency();
    } else {
        e.PercUmidade = (su - ss) / su * 100;
        e.TeorEstanho = ssn / ss * 100;
        for (int i = 0; i < 7; ++i) {
            e.Teor[i] = st[i] / ss * 100;
            e.DescTeor[i] = sd[i] / ss * 100;
            e.PenalTeor[i] = sp[i] / ss * 100;
            // The penalty rates are a plain mean over the lots, whatever their weights: rates of 4
            // and 6 give 5.
            e.ValorPenalPorcTeor[i] = n ? Currency::FromDouble(sr[i].ToDouble() / n) : Currency();
            e.ValorPenalTeor[i] = sv[i];
        }
        if (!sobrepor) e.ValorKg = Centavos(valor.ToDouble() / ss);
    }
    // No single quote can stand for lots that disagree, so it is cleared to 0 and the override
    // turned on. CalcularValores then prices from the shipment's own indexes instead of keeping
    // the lots' sum.
    if (!sobrepor) {
        if (lmeDiferente) e.SobreporIndexadores = 1;
        e.ValorLME = lmeDiferente ? 0 : refLME.ToDouble();
        if (dolarDiferente) e.SobreporIndexadores = 1;
        e.ValorDolar = dolarDiferente ? 0 : refDolar.ToDouble();
        if (lmeDiferente || dolarDiferente || ssn == 0 || refLME == Currency() || refDolar == Currency())
            e.PercLME = 0;
        else
            e.PercLME = (valor + penalidades).ToDouble() / ssn / (refLME.ToDouble() * refDolar.ToDouble() / 1000) * 100;
    }
    // Every figure of the shipment follows its new fields (each of the
    // seven penalties included).
    CalcularValores(e);
    // The warning is given even when the shipment already overrides the indexes and its quotes
    // were left alone.
    std::string aviso;
    if (lmeDiferente) aviso += MsgLMEDiferentes;
    if (dolarDiferente) aviso += std::string(aviso.empty() ? "" : "\n") + MsgDolarDiferentes;
    return aviso;
}

// The upper bound is open because the price is divided by 100 minus the rate. Zero passes whatever
// the CFEM is, so one rate can be cleared before the other is typed.
void ValidarICMS(const TEmbarque& e, double icms) {
    if (icms < 0 || icms >= 100) throw rtl::Exception(MsgICMSInvalido);
    if (icms > 0 && e.CFEM > 0) throw rtl::Exception(MsgICMSeCFEM);
}

// Here 100 is accepted, since the divisor CFEM / 100 + 1 is then 2. The clash is tested against
// the rate in e, not against the field being typed.
void ValidarCFEM(const TEmbarque& e, double cfem) {
    if (cfem < 0 || cfem > 100) throw rtl::Exception(MsgCFEMInvalido);
    if (cfem > 0 && e.ICMS > 0) throw rtl::Exception(MsgICMSeCFEM);
}

}  // namespace quarv::vovozez

// ---- The register ----------------------------------------------------------------------

namespace quarv::vovozez {

using db::TIBSQL;

namespace {
// The columns of EMBARQUE the register writes besides its key.
std::vector<std::string> ColunasEmbarque() {
    // The main select, the refresh select and the update statements all take their columns from
    // here. A new column must also enter the field list of the constructor and, if it is a figure,
    // both lerValores and escreverRegistro.
    std::vector<std::string> c = {"DATA", "NUMERO_EMBARQUE", "CLIENTE", "NOME_CLIENTE", "PROCESSOS_DNPM",
                                  "SOBREPOR_INDEXADORES", "VALOR_LME", "VALOR_DOLAR", "PERC_LME", "TEOR_FERRO"};
    for (const char* x : Impurezas)
        for (const char* p : {"TEOR_", "DESC_TEOR_", "PENAL_TEOR_", "VALOR_PENAL_PORC_TEOR_", "VALOR_PENAL_TEOR_"})
            c.push_back(std::string(p) + x);
    for (const char* n : {"PESO_UMIDO", "PERC_UMIDADE", "PESO_SECO", "TEOR_ESTANHO", "ESTANHO_CONTIDO", "VALOR_KG",
                          "VALOR_EMBARQUE", "VALOR_KG_NF", "VALOR_NF", "ICMS", "VALOR_ICMS", "CFEM", "VALOR_CFEM",
                          "OBSERVACOES"})
        c.push_back(n);
    return c;
}
}  // namespace

TDMEmbarque::TDMEmbarque(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMLacre(AOwner, BancoDados, ModoInterno, "EMBARQUE_LACRE", "EMBARQUE_ID", "Embarque #") {
    SetName("DMEmbarque");
    std::string lista = "ID:i DATA:d NUMERO_EMBARQUE:i CLIENTE:i NOME_CLIENTE:s120 PROCESSOS_DNPM:s256 "
                        "SOBREPOR_INDEXADORES:i VALOR_LME:f VALOR_DOLAR:f PERC_LME:f TEOR_FERRO:f";
    for (const char* x : Impurezas)
        lista += std::string(" TEOR_") + x + ":f DESC_TEOR_" + x + ":f PENAL_TEOR_" + x + ":f VALOR_PENAL_PORC_TEOR_" +
                 x + ":n4 VALOR_PENAL_TEOR_" + x + ":n2";
    lista += " PESO_UMIDO:f PERC_UMIDADE:f PESO_SECO:f TEOR_ESTANHO:f ESTANHO_CONTIDO:f VALOR_KG:n2 VALOR_EMBARQUE:n2 "
             "VALOR_KG_NF:f VALOR_NF:n2 ICMS:f VALOR_ICMS:n2 CFEM:f VALOR_CFEM:n2 OBSERVACOES:m";
    AdicionarCamposLista(TabelaPrincipal, lista.c_str());
    // EM is the alias of EMBARQUE in the main select and in the refresh select; the three have to
    // change together.
    for (db::TField* f : TabelaPrincipal.Fields()) f->Origin = "EM." + f->FieldName();
    TabelaPrincipal.FieldByName("ID")->Tag = 1;
    for (const auto& [campo, rotulo, formato] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"ID", "ID", "000000"},
             {"NUMERO_EMBARQUE", "Embarque Nº", "00000"},
             {"DATA", "Data", ""},
             {"CLIENTE", "Cliente", "00000"},
             {"NOME_CLIENTE", "Nome do Cliente", ""},
             {"VALOR_EMBARQUE", "Valor do Embarque R$", ",0.00"}}) {
        db::TField* f = TabelaPrincipal.FieldByName(campo);
        f->SetDisplayLabel(rotulo);
        f->DisplayFormat = formato;
    }
    std::vector<std::string> colunas = {"ID"};
    for (const std::string& c : ColunasEmbarque()) colunas.push_back(c);
    DefinirSQLAtualizacao(TabelaPrincipal, "EMBARQUE", colunas, {"ID"},
                          "select " + JuntarColunas(colunas, "EM.") + " from EMBARQUE EM where EM.ID = :ID");
    // As the window shows them; typed without the thousands separator.
    auto formato = [this](const std::string& nome, const std::string& exibir) {
        db::TField* f = TabelaPrincipal.FieldByName(nome);
        f->DisplayFormat = exibir;
        // For example "#,##0.00##" is edited as "0.00##", and ",0.00" as "0.00".
        f->EditFormat = rtl::StringReplace(rtl::StringReplace(exibir, "#,##0", "0", rtl::rfReplaceAll), ",0", "0",
                                           rtl::rfReplaceAll);
    };
    for (const auto& [campo, mascara] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VALOR_LME", "#,##0.00"}, {"VALOR_DOLAR", "#,##0.00##"}, {"PERC_LME", "#,##0.00##"},
             {"TEOR_FERRO", "0.00##"}, {"PESO_UMIDO", "#,##0.00"}, {"PERC_UMIDADE", "0.00"},
             {"PESO_SECO", "#,##0.00"}, {"TEOR_ESTANHO", "0.00"}, {"ESTANHO_CONTIDO", "#,##0.00"},
             {"VALOR_KG", "#,##0.00"}, {"VALOR_EMBARQUE", "#,##0.00"}, {"VALOR_KG_NF", "#,##0.00##"},
             {"VALOR_NF", "#,##0.00"}, {"ICMS", "0.##"}, {"VALOR_ICMS", "#,##0.00"}, {"CFEM", "0.##"},
             {"VALOR_CFEM", "#,##0.00"}})
        formato(campo, mascara);
    for (const char* x : Impurezas) {
        for (const char* p : {"TEOR_", "DESC_TEOR_", "PENAL_TEOR_"}) formato(p + std::string(x), "0.####");
        formato(std::string("VALOR_PENAL_PORC_TEOR_") + x, "#,##0.00");
        formato(std::string("VALOR_PENAL_TEOR_") + x, "#,##0.00");
    }
    // The rates typed: refused outside their bounds, or when both apply.
    TabelaPrincipal.FieldByName("ICMS")->OnValidate = [this](db::TField& f) {
        if (!escrevendo_) ValidarICMS(Valores, f.AsFloat());
    };
    TabelaPrincipal.FieldByName("CFEM")->OnValidate = [this](db::TField& f) {
        if (!escrevendo_) ValidarCFEM(Valores, f.AsFloat());
    };
    // A client by code: its name and its state's ICMS rate come with it.
    TabelaPrincipal.FieldByName("CLIENTE")->OnValidate = [this](db::TField& f) {
        if (escrevendo_ || f.IsNull() || f.AsInteger() == 0) return;
        int achado = 0;
        std::string nome;
        if (!LocalizarPessoa(BancoQuarv(), "CLIENTES", f.AsInteger(), "", achado, nome))
            throw rtl::Exception(MsgClienteNaoEncontrado);
        const int anterior = Cliente;
        // AliquotaICMSCliente reads the member, so the new code is lent to it for the call and put
        // back before the rate is validated; a refused client thus leaves the member unchanged.
        Cliente = achado;
        const double icms = AliquotaICMSCliente();
        Cliente = anterior;
        // A client whose state has an ICMS rate is refused while the shipment carries a CFEM.
        ValidarICMS(Valores, icms);
        // Kept for campoAlterado, which runs next and takes the name and the rate from here
        // without another lookup.
        clienteLido_ = {achado, nome, icms};
    };
    // Any figure typed: the shipment computed again.
    for (db::TField* f : TabelaPrincipal.Fields())
        if (f->FieldName() != "ID") f->OnChange = [this](db::TField& c) { campoAlterado(c); };
    TabelaPrincipal.GeneratorField.Generator = "GEN_EMBARQUE_ID";
    TabelaPrincipal.GeneratorField.Field = "ID";
    // The ID is given when the record is begun, so it is already known before the first save.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
}

std::string TDMEmbarque::GetSQLPrincipal() {
    std::vector<std::string> colunas = {"ID"};
    for (const std::string& c : ColunasEmbarque()) colunas.push_back(c);
    return "select " + JuntarColunas(colunas, "EM.") + "\nfrom EMBARQUE EM\norder by EM.ID desc";
}

void TDMEmbarque::DataModuleCreate() {
    TDMLacre::DataModuleCreate();
    CodigoUsuario = Usuario.Codigo;
}

// Makes the members match the current row, dropping whatever lots were listed in memory. A lot
// that LerEntrada does not find is left out of Lotes, although its id stays in lotesGravados_.
void TDMEmbarque::lerRegistro() {
    lerValores();
    Lotes.clear();
    lotesGravados_.clear();
    if (ID <= 0) return;
    NaTransacaoPropria(FBancoDados, [this](TIBSQL& q) {
        q.SQL().SetText("select ENTRADA_ID from EMBARQUE_ENTRADA where EMBARQUE_ID = :ID order by ENTRADA_ID");
        q.ParamByName("ID")->SetAsInteger(ID);
        for (q.ExecQuery(); !q.Eof(); q.Next()) lotesGravados_.push_back(q.Fields(0)->AsInteger());
    });
    for (int e2 : lotesGravados_) {
        TLote l;
        if (LerEntrada(*FBancoDados, e2, l, slAnalisado, slEstornado)) Lotes.push_back(l);
    }
}

// Resets Valores before reading, so nothing of the previous row survives, and takes a null figure
// as 0. A first record being inserted counts as a row even though the table may still be empty.
void TDMEmbarque::lerValores() {
    const bool tem = TabelaPrincipal.Active() && (!TabelaPrincipal.IsEmpty() || EmEdicao());
    auto f = [this](const std::string& n) { return TabelaPrincipal.FieldByName(n); };
    auto d = [&](const std::string& n) { return f(n)->IsNull() ? 0.0 : f(n)->AsFloat(); };
    ID = tem && !f("ID")->IsNull() ? f("ID")->AsInteger() : 0;
    Valores = TEmbarque();
    if (!tem) {
        Data = 0;
        NumeroEmbarque = Cliente = 0;
        NomeCliente.clear();
        ProcessosDNPM.clear();
        Observacoes.clear();
        return;
    }
    Data = f("DATA")->IsNull() ? 0 : f("DATA")->AsDateTime();
    NumeroEmbarque = f("NUMERO_EMBARQUE")->AsInteger();
    Cliente = f("CLIENTE")->AsInteger();
    NomeCliente = f("NOME_CLIENTE")->AsString();
    ProcessosDNPM = f("PROCESSOS_DNPM")->AsString();
    Observacoes = f("OBSERVACOES")->AsString();
    TEmbarque& e = Valores;
    // Shipments saved before the override existed count as overridden.
    e.SobreporIndexadores = f("SOBREPOR_INDEXADORES")->IsNull() ? 1 : f("SOBREPOR_INDEXADORES")->AsInteger();
    e.ValorLME = d("VALOR_LME");
    e.ValorDolar = d("VALOR_DOLAR");
    e.PercLME = d("PERC_LME");
    e.TeorFerro = d("TEOR_FERRO");
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        e.Teor[i] = d("TEOR_" + x);
        e.DescTeor[i] = d("DESC_TEOR_" + x);
        e.PenalTeor[i] = d("PENAL_TEOR_" + x);
        e.ValorPenalPorcTeor[i] = f("VALOR_PENAL_PORC_TEOR_" + x)->AsCurrency();
        e.ValorPenalTeor[i] = f("VALOR_PENAL_TEOR_" + x)->AsCurrency();
    }
    e.PesoUmido = d("PESO_UMIDO");
    e.PercUmidade = d("PERC_UMIDADE");
    e.PesoSeco = d("PESO_SECO");
    e.TeorEstanho = d("TEOR_ESTANHO");
    e.EstanhoContido = d("ESTANHO_CONTIDO");
    e.ValorKg = f("VALOR_KG")->AsCurrency();
    e.ValorEmbarque = f("VALOR_EMBARQUE")->AsCurrency();
    e.ValorKgNF = d("VALOR_KG_NF");
    e.ValorNF = f("VALOR_NF")->AsCurrency();
    e.ICMS = d("ICMS");
    e.ValorICMS = f("VALOR_ICMS")->AsCurrency();
    e.CFEM = d("CFEM");
    e.ValorCFEM = f("VALOR_CFEM")->AsCurrency();
}

// Does nothing outside an edit. The raised flag keeps each field set below from calling
// campoAlterado, which would read half-written figures back into Valores, and from being validated
// as if typed.
void TDMEmbarque::escreverRegistro() {
    if (!EmEdicao() || escrevendo_) return;
    escrevendo_ = true;
    // Lowers the flag on the way out even if a field throws; left up, it would silence the
    // calculation for the rest of the module's life.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{escrevendo_};
    auto p = [this](const std::string& n) { return TabelaPrincipal.FieldByName(n); };
    const TEmbarque& e = Valores;
    // The figures (the typed header stays as typed), and the client's name.
    if (rtl::Trim(p("NOME_CLIENTE")->AsString()) != rtl::Trim(NomeCliente)) p("NOME_CLIENTE")->SetAsString(NomeCliente);
    p("SOBREPOR_INDEXADORES")->SetAsInteger(e.SobreporIndexadores);
    p("VALOR_LME")->SetAsFloat(e.ValorLME);
    p("VALOR_DOLAR")->SetAsFloat(e.ValorDolar);
    p("PERC_LME")->SetAsFloat(e.PercLME);
    p("TEOR_FERRO")->SetAsFloat(e.TeorFerro);
    for (int i = 0; i < 7; ++i) {
        const std::string x = Impurezas[i];
        p("TEOR_" + x)->SetAsFloat(e.Teor[i]);
        p("DESC_TEOR_" + x)->SetAsFloat(e.DescTeor[i]);
        p("PENAL_TEOR_" + x)->SetAsFloat(e.PenalTeor[i]);
        p("VALOR_PENAL_PORC_TEOR_" + x)->SetAsCurrency(e.ValorPenalPorcTeor[i]);
        p("VALOR_PENAL_TEOR_" + x)->SetAsCurrency(e.ValorPenalTeor[i]);
    }
    p("PESO_UMIDO")->SetAsFloat(e.PesoUmido);
    p("PERC_UMIDADE")->SetAsFloat(e.PercUmidade);
    p("PESO_SECO")->SetAsFloat(e.PesoSeco);
    p("TEOR_ESTANHO")->SetAsFloat(e.TeorEstanho);
    p("ESTANHO_CONTIDO")->SetAsFloat(e.EstanhoContido);
    p("VALOR_KG")->SetAsCurrency(e.ValorKg);
    p("VALOR_EMBARQUE")->SetAsCurrency(e.ValorEmbarque);
    p("VALOR_KG_NF")->SetAsFloat(e.ValorKgNF);
    p("VALOR_NF")->SetAsCurrency(e.ValorNF);
    p("ICMS")->SetAsFloat(e.ICMS);
    p("VALOR_ICMS")->SetAsCurrency(e.ValorICMS);
    p("CFEM")->SetAsFloat(e.CFEM);
    p("VALOR_CFEM")->SetAsCurrency(e.ValorCFEM);
}

// Reads the fields back first, so the typed figure enters Valores together with the others. The
// lots are not added up again here: without the override, the value they gave is kept and only
// what depends on it is recomputed.
void TDMEmbarque::campoAlterado(db::TField& campo) {
    if (escrevendo_ || !EmEdicao()) return;
    lerValores();
    if (campo.FieldName() == "CLIENTE") {
        if (campo.IsNull() || campo.AsInteger() == 0) {
            Cliente = 0;
            NomeCliente.clear();
        } else if (clienteLido_.Codigo == campo.AsInteger()) {
            NomeCliente = clienteLido_.Nome;
            Valores.ICMS = clienteLido_.ICMS;
        }
    }
    CalcularValores(Valores);
    escreverRegistro();
}

// To be called after Lotes changes, since AdicionarLote and RemoverLote leave the figures alone.
// Outside an edit the totals stay in Valores and no field is written.
std::string TDMEmbarque::Recalcular() {
    if (EmEdicao()) lerValores();
    const std::string aviso = TotalizarLotes(Valores, Lotes);
    escreverRegistro();
    return aviso;
}

void TDMEmbarque::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMLacre::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("PERC_LME")->SetAsFloat(100);
    // Has to be written out: lerValores takes a null as 1, which would make a new shipment ignore
    // the prices of its lots.
    DataSet.FieldByName("SOBREPOR_INDEXADORES")->SetAsInteger(0);
}

void TDMEmbarque::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMLacre::TabelaPrincipalAfterScroll(DataSet);
    // Skipped during an edit, because lerRegistro would replace the lots added or removed in
    // memory with the stored ones.
    if (!EmEdicao()) lerRegistro();
}

bool TDMEmbarque::Abrir(int id) {
    const bool achou = Localizar("ID", std::to_string(id));
    // Done whether or not the ID was found, so the members agree with the row the table is on.
    lerRegistro();
    return achou;
}

void TDMEmbarque::Novo() {
    TDMLacre::Novo();
    lerRegistro();
    // Set in Valores and written through escreverRegistro, so it does not go through the ICMS
    // validation; with no client it is 0.
    Valores.ICMS = AliquotaICMSCliente();
    escreverRegistro();
}

void TDMEmbarque::ConferirAlteracao() {
    if (!TabelaPrincipal.RefreshRecord()) throw rtl::Exception("Embarque não encontrado");
}

void TDMEmbarque::Alterar() {
    TDMLacre::Alterar();
    // The stored lots are read again as the edit begins, because saving rebuilds the links from
    // Lotes and an outdated list would be written back.
    if (EmEdicao()) lerRegistro();
}

void TDMEmbarque::Desistir(bool Manter) {
    // Both are taken before the base call, which ends the edit and with it the insert state.
    const int id = ID;
    const bool novo = TabelaPrincipal.State() == db::TDataSetState::dsInsert;
    TDMLacre::Desistir(Manter);
    // The shipment shown again as it is stored.
    if (!novo && id > 0 && !(TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty())) Localizar("ID", std::to_string(id));
    lerRegistro();
}

void TDMEmbarque::AntesGravar(bool& Cancelar) {
    TDMLacre::AntesGravar(Cancelar);
    // What is typed in the focused box counts too.
    if (!Cancelar && EmEdicao()) TabelaPrincipal.UpdateRecord();
}

// Rebuilds the links from Lotes in three steps: release the linked lots, delete the links, link
// the listed lots anew. The work goes through TRLocal, so an exception here stops the save before
// it is confirmed. A lot missing from Lotes at this point ends up unlinked.
void TDMEmbarque::AntesConfirmar() {
    TDMLacre::AntesConfirmar();
    TIBSQL q(FBancoDados, &TRLocal);
    const int id = IdRegistro();
    // The lots: taken out go back to the situation the shipment took them
    // in (billed or reserved), the listed ones are shipped.
    q.SQL().SetText(
        "update ENTRADA E set E.SITUACAO = coalesce((select EE.SITUACAO_ANTERIOR from EMBARQUE_ENTRADA EE where "
        "EE.EMBARQUE_ID = :ID and EE.ENTRADA_ID = E.ID), 2) where E.SITUACAO = 4 and E.ID in (select ENTRADA_ID "
        "from EMBARQUE_ENTRADA where EMBARQUE_ID = :ID)");
    q.ParamByName("ID")->SetAsInteger(id);
    q.ExecQuery();
    q.SQL().SetText("delete from EMBARQUE_ENTRADA where EMBARQUE_ID = :ID");
    q.ParamByName("ID")->SetAsInteger(id);
    q.ExecQuery();
    for (const TLote& l : Lotes) {
        // A lot another shipment took and saved since it was listed here
        // (both open at once) is named with that shipment, before or when
        // the lot's single link refuses it.
        const auto conferirOutroEmbarque = [&] {
            // Asked in a transaction of its own, so that links saved by others after TRLocal began
            // can be seen. A shipment without a number is named by its ID, and 0 means that no
            // other shipment has the lot.
            const int outro = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& c) {
                c.SQL().SetText(
                    "select first 1 coalesce(E.NUMERO_EMBARQUE, E.ID) from EMBARQUE_ENTRADA EE inner join EMBARQUE E "
                    "on (E.ID = EE.EMBARQUE_ID) where EE.ENTRADA_ID = :ENTRADA_ID and EE.EMBARQUE_ID <> :ID");
                c.ParamByName("ENTRADA_ID")->SetAsInteger(l.ID);
                c.ParamByName("ID")->SetAsInteger(id);
                c.ExecQuery();
                return c.Eof() ? 0 : c.Fields(0)->AsInteger();
            });
            if (outro) throw rtl::Exception(MsgLoteEmOutroEmbarque(l.NumeroLote ? l.NumeroLote : l.ID, outro));
        };
        conferirOutroEmbarque();
        q.SQL().SetText(
            "insert into EMBARQUE_ENTRADA (EMBARQUE_ID, ENTRADA_ID, SITUACAO_ANTERIOR) select :ID, E.ID, "
            "iif(E.SITUACAO = 3, 3, 2) from ENTRADA E where E.ID = :ENTRADA_ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("ENTRADA_ID")->SetAsInteger(l.ID);
        try {
            q.ExecQuery();
        } catch (const db::EIBError&) {
            // If another shipment is found its message replaces the database error; otherwise the
            // original error goes on.
            conferirOutroEmbarque();
            throw;
        }
        q.SQL().SetText("update ENTRADA set SITUACAO = 4 where ID = :ENTRADA_ID and SITUACAO in (2, 3, 4)");
        q.ParamByName("ENTRADA_ID")->SetAsInteger(l.ID);
        q.ExecQuery();
        // The insert above adds no link, and raises no error, when the lot no longer exists; this
        // count catches that case as well as a lot that has moved to another situation.
        if (q.RowsAffected() != 1) throw rtl::Exception(MsgEntradaNaoEncontrada);
    }
}

void TDMEmbarque::AposGravar() {
    TDMLacre::AposGravar();
    // Lists the lots as they were stored, with the situation the save has just given them.
    lerRegistro();
}

// Only changes the list in memory: ignored outside an edit or when the lot is already listed, and
// an exception if the lot cannot be taken. The figures wait for Recalcular.
void TDMEmbarque::AdicionarLote(int entradaId) {
    if (!EmEdicao()) return;
    for (const TLote& l : Lotes)
        if (l.ID == entradaId) return;
    TLote l;
    // Billed or reserved, or shipped here already.
    bool achou = LerEntrada((*FBancoDados), entradaId, l, slFaturado, slEmbarcado);
    // A shipped lot is accepted only if its stored link is to this shipment, which lets one
    // removed during the edit be put back before saving.
    if (achou && l.Situacao == slEmbarcado) {
        auto tr = CriarTransacaoQuarv((*FBancoDados));
        db::TTransactionGuard guarda(*tr);
        TIBSQL q(&(*FBancoDados), tr.get());
        q.SQL().SetText("select EMBARQUE_ID from EMBARQUE_ENTRADA where ENTRADA_ID = :ENTRADA_ID");
        q.ParamByName("ENTRADA_ID")->SetAsInteger(entradaId);
        q.ExecQuery();
        achou = !q.Eof() && q.Fields(0)->AsInteger() == ID && ID != 0;
        q.Close();
        guarda.Commit();
    }
    if (!achou) throw rtl::Exception(MsgEntradaNaoEncontrada);
    Lotes.push_back(l);
}

void TDMEmbarque::RemoverLote(size_t i) {
    // An index past the end is ignored. The stored link and the lot's situation stay untouched
    // until the save.
    if (EmEdicao() && i < Lotes.size()) Lotes.erase(Lotes.begin() + static_cast<long>(i));
}

// Finds the client's state, then the rate of the configured product for that state. No client, an
// unknown client or a state without a rate each give 0, which CalcularValores takes as no ICMS.
double TDMEmbarque::AliquotaICMSCliente() {
    if (Cliente == 0) return 0;
    auto tr = CriarTransacaoQuarv(BancoQuarv());
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&BancoQuarv(), tr.get());
    // The address and city are left joins, so a client without them still gives a row instead of
    // dropping out.
    q.SQL().SetText(
        "select CI.UF from CLIENTES CL inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO) left join ENDERECOS EN on "
        "(EN.ID = PE.ENDERECO) left join CIDADES CI on (CI.CODIGO = EN.CIDADE) where CL.CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsInteger(Cliente);
    q.ExecQuery();
    if (q.Eof()) return 0;
    const std::string uf = rtl::Trim(q.Fields(0)->AsString());
    // The same query object takes the second statement, so the first is closed before its text is
    // replaced.
    q.Close();
    q.SQL().SetText(
        "select TR.ALIQUOTA from TRIBUTACOES TR inner join PRODUTOS_TRIBUTACOES PT on (PT.UF = :UF and "
        "PT.TRIB_ENTRADA = TR.CODIGO) where PT.PRODUTO = :PRODUTO");
    q.ParamByName("UF")->SetAsString(uf);
    q.ParamByName("PRODUTO")->SetAsString(Parametros().Produto());
    q.ExecQuery();
    const double r = q.Eof() ? 0 : q.Fields(0)->AsFloat();
    q.Close();
    guarda.Commit();
    return r;
}

// Goes through the field so that its events run as if the code were typed: OnValidate looks the
// client up and may refuse it, then campoAlterado brings the name and the ICMS and recomputes.
void TDMEmbarque::SetCliente(int codigo) { TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(codigo); }

}  // namespace quarv::vovozez
