// Block H of the SPED Fiscal file: the inventories (H005, H010, H020), the
// year-end one of a February file and the period one when asked for.
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

#include <string>

using namespace rtl;
using namespace quarv::spedfiscal;

namespace quarv {

Currency ValorICMSInventario(std::string_view CST, Currency BaseCalculo, double Aliquota, double AliquotaAnterior) {
    // The situation without its origin digit: "60" was taxed before (ST).
    const double aliquota = Copy(CST, 2, 2) == "60" ? AliquotaAnterior : Aliquota;
    return RoundCurrHalfUp(Currency::FromDoubleHalfUp(BaseCalculo.ToDouble() * aliquota / 100.0), 2);
}

namespace {
double Estoque(db::TDataSet& t) { return t.FieldByName("ESTOQUE")->AsFloat(); }
}  // namespace

void TDMSPED::GerarRegistrosH000(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros H000: Inventário",
              2 * RegistroH010_Balanco.RecordCount() + 2 * RegistroH010_Periodo.RecordCount());
    // The total of an inventory is that of the items it lists (stock above 0).
    auto total = [this](db::TDataSet& t) {
        Currency soma;
        for (t.First(); !t.Eof(); t.Next()) {
            if (Estoque(t) > 0) soma += t.FieldByName("TOTAL")->AsCurrency();
            Avancar();
        }
        return soma;
    };
    auto itens = [&](db::TDataSet& t, bool comICMS) {
        for (t.First(); !t.Eof(); t.Next()) {
            Avancar();
            if (Estoque(t) <= 0) continue;
            auto r = Declaracao.RegistroH010();
            r.SetTipo("H010");
            r.SetCodItem(t.FieldByName("CODIGO")->AsString());
            r.SetUnidade(t.FieldByName("UNIDADE")->AsString());
            r.SetQuantidade(Estoque(t));
            r.SetValorUnitario(t.FieldByName("PCUSTO")->AsCurrency());
            r.SetValorTotal(t.FieldByName("TOTAL")->AsCurrency());
            // The shop's own in its hands, its own held by another, or
            // another's held by the shop: the other one named (0150).
            const int posse = t.FieldByName("POSSE")->AsInteger();
            r.SetPropriedadePosse(std::to_string(posse));
            if (posse != 0) r.SetCodParticipante(t.FieldByName("PESSOA")->AsString());
            std::string conta = Trim(t.FieldByName("CONTA_INVENTARIO")->AsString());
            if (conta.empty()) conta = ContaAnalitica("H010", "");
            r.SetCodConta(conta);
            r.Gravar();
            if (!comICMS) continue;
            auto h020 = Declaracao.RegistroH020();
            h020.SetTipo("H020");
            const std::string cst = t.FieldByName("CST")->AsString();
            const Currency base = t.FieldByName("BASECALC_ICMS")->AsCurrency();
            h020.SetCSTICMS(cst);
            h020.SetBaseCalcICMS(base);
            h020.SetValorICMS(ValorICMSInventario(cst, base, t.FieldByName("ALIQUOTA")->AsFloat(),
                                                  t.FieldByName("ALIQUOTA_ANTERIOR")->AsFloat()));
            h020.Gravar();
        }
    };
    int ano, mes, dia;
    DecodeDate(FDataInicial, ano, mes, dia);
    const Currency balanco = total(RegistroH010_Balanco);
    if (balanco > Currency() || mes == 2) {
        auto h005 = Declaracao.RegistroH005();
        h005.SetTipo("H005");
        h005.SetData(DataInventarioAnual(FDataFinal));
        h005.SetValorEstoque(balanco);
        h005.SetMotivoInventario("01");
        h005.Gravar();
        itens(RegistroH010_Balanco, false);
    }
    const Currency periodo = total(RegistroH010_Periodo);
    if (periodo <= Currency()) return;
    auto h005 = Declaracao.RegistroH005();
    h005.SetTipo("H005");
    h005.SetData(FTipoInventario == 0 ? FDataFinal : DataInventarioAnual(FDataFinal));
    h005.SetValorEstoque(periodo);
    h005.SetMotivoInventario(FMotivoInventario);
    h005.Gravar();
    itens(RegistroH010_Periodo, FMotivoInventario != "01");
}

}  // namespace quarv
