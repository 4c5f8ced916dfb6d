#include "ore/EmbarqueDados.h"

#include <cmath>

#include "platform/rtl/Exception.h"

namespace quarv::vovozez {

using rtl::Currency;

Currency TEmbarque::ValorPenalTotal() const {
    Currency t;
    for (const Currency& v : ValorPenalTeor) t += v;
    return t;
}

namespace {
Currency Centavos(double v) { return Currency::FromDouble(Arredondar2(v)); }
}  // namespace

void CalcularValores(TEmbarque& e) {
    e.PesoSeco = (100 - e.PercUmidade) * e.PesoUmido / 100;
    const double dolar = Currency::FromDouble(e.ValorDolar).ToDouble();
    for (int i = 0; i < 7; ++i) {
        const double p = e.Teor[i] - e.DescTeor[i];
        e.PenalTeor[i] = p >= 0 ? p : 0;
        e.ValorPenalTeor[i] = Centavos(e.ValorPenalPorcTeor[i].ToDouble() * dolar * e.PenalTeor[i] * e.PesoSeco / 1000);
    }
    const Currency total = e.ValorPenalTotal();
    const Currency pk = e.PesoSeco > 0 ? Centavos(total.ToDouble() / e.PesoSeco) : Currency();
    e.EstanhoContido = e.TeorEstanho * e.PesoSeco / 100;
    if (e.SobreporIndexadores != 0) {
        e.ValorKg = Centavos(e.ValorLME / 1000 * e.ValorDolar * e.PercLME / 100 * e.TeorEstanho / 100) - pk;
        e.ValorEmbarque = Centavos(e.ValorLME / 1000 * e.ValorDolar * e.PercLME / 100 * e.EstanhoContido) - total;
    }
    if (e.ICMS == 0 && e.CFEM != 0) {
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

std::string TotalizarLotes(TEmbarque& e, const std::vector<TLote>& lotes) {
    double su = 0, ss = 0, ssn = 0, sfe = 0, st[7] = {}, sd[7] = {}, sp[7] = {};
    Currency sr[7] = {}, sv[7] = {}, penalidades, valor;
    Currency refLME, refDolar;
    bool lmeDiferente = false, dolarDiferente = false;
    auto conferir = [](Currency v, Currency& ref, bool& diferente) {
        if (diferente) return;
        if (ref == Currency()) ref = v;
        else if (v != ref) diferente = true;
    };
    for (const TLote& l : lotes) {
        su += l.PesoUmido;
        ss += l.PesoSeco;
        ssn += l.EstanhoContido;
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
        valor += Centavos(l.ValorLME / 1000 * l.ValorDolar * l.PercLMEBase / 100 * l.EstanhoContido) - pl;
        conferir(Currency::FromDouble(l.ValorLME), refLME, lmeDiferente);
        conferir(Currency::FromDouble(l.ValorDolar), refDolar, dolarDiferente);
    }
    const int n = static_cast<int>(lotes.size());
    const bool sobrepor = e.SobreporIndexadores != 0;
    if (!sobrepor) e.ValorEmbarque = valor;
    e.TeorFerro = su == 0 ? 0 : sfe / su * 100;
    e.PesoUmido = su;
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
            e.ValorPenalPorcTeor[i] = n ? Currency::FromDouble(sr[i].ToDouble() / n) : Currency();
            e.ValorPenalTeor[i] = sv[i];
        }
        if (!sobrepor) e.ValorKg = Centavos(valor.ToDouble() / ss);
    }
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
    std::string aviso;
    if (lmeDiferente) aviso += MsgLMEDiferentes;
    if (dolarDiferente) aviso += std::string(aviso.empty() ? "" : "\n") + MsgDolarDiferentes;
    return aviso;
}

void ValidarICMS(const TEmbarque& e, double icms) {
    if (icms < 0 || icms >= 100) throw rtl::Exception(MsgICMSInvalido);
    if (icms > 0 && e.CFEM > 0) throw rtl::Exception(MsgICMSeCFEM);
}

void ValidarCFEM(const TEmbarque& e, double cfem) {
    if (cfem < 0 || cfem > 100) throw rtl::Exception(MsgCFEMInvalido);
    if (cfem > 0 && e.ICMS > 0) throw rtl::Exception(MsgICMSeCFEM);
}

}  // namespace quarv::vovozez
