// Block C, the fiscal coupons: the printers with a Z reduction in the period
// (C400), their reductions (C405) with PIS and COFINS (C410), totalisers
// (C420) and item summaries (C425), the coupons and their items for profile A
// (C460, C470), and the analytic totals per day (C490). Only the coupons of a
// reduced day are written, so only they add to the file's ICMS debits.
#include <string>
#include <vector>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;
using quarv::sped::SeHouver;

namespace quarv {

namespace {
using sped::Moeda;
using sped::Numero;
using sped::Texto;

const char* const diaReduzido =
    "exists (select 1 from REDUCAOZ z where z.IMPFISCAL_ID = c.IMPFISCAL_ID and z.DATA = c.DATA_MOVIMENTO)";
}  // namespace

void TDMSPED::GerarRegistrosC400(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros C400: Cupons fiscais", 0);
    auto periodo = [&](db::TIBSQL& q) {
        q.ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        q.ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        q.ExecQuery();
    };
    std::vector<TItemResumoDiarioCF> itens;
    std::vector<TRegistroAnaliticoDiarioCF> analiticos;
    {
        auto q = Consulta(std::string("select c.IMPFISCAL_ID, c.DATA_MOVIMENTO, i.NUMERO_TOTALIZADOR, "
                                      "i.CODIGO_TOTALIZADOR, i.COD_ITEM, i.UNIDADE, i.QUANTIDADE, "
                                      "coalesce(i.VALOR_TOTAL, 0) - coalesce(i.VALOR_DESCONTO, 0) - "
                                      "coalesce(i.RATEIO_DESCONTO, 0) VALOR, i.VALOR_PIS, i.VALOR_COFINS, i.ICMS, "
                                      "i.CFOP, i.ICMS_CST, i.ICMS_BASECALC, i.VALOR_ICMS from CUPOM_FISCAL c inner "
                                      "join ITEM_CUPOMFISCAL i on (i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where "
                                      "c.DATA_MOVIMENTO between :DATA_INICIAL and :DATA_FINAL and c.SITUACAO = 0 and "
                                      "coalesce(i.ICMS_CST, '') <> '' and coalesce(i.CANCELADO, 0) = 0 and ") +
                          diaReduzido + " order by c.ID_CUPOMFISCAL, i.ITEM");
        periodo(*q);
        for (; !q->Eof(); q->Next()) {
            db::TIBSQL& r = *q;
            const int ecf = r.FieldByName("IMPFISCAL_ID")->AsInteger();
            const TDateTime dia = r.FieldByName("DATA_MOVIMENTO")->AsDateTime();
            const int cfop = r.FieldByName("CFOP")->AsInteger();
            const Currency valor = Moeda(r, "VALOR"), icms = Moeda(r, "VALOR_ICMS");
            if (sped::SentidoICMS(cfop) > 0) TotalDebitosICMS += icms;
            const std::string codigo = Trim(Texto(r, "COD_ITEM")), totalizador = Trim(Texto(r, "CODIGO_TOTALIZADOR"));
            const int numero = r.FieldByName("NUMERO_TOTALIZADOR")->AsInteger();
            int k = LocalizarItemResumoDiarioCF(itens, ecf, dia, codigo, totalizador, numero);
            if (k < 0) {
                TItemResumoDiarioCF novo;
                novo.ImpFiscal = ecf;
                novo.DataMovimento = dia;
                novo.CodItem = codigo;
                novo.CodigoTotalizador = totalizador;
                novo.NumeroTotalizador = numero;
                novo.Unidade = Trim(Texto(r, "UNIDADE"));
                itens.push_back(novo);
                k = static_cast<int>(itens.size()) - 1;
            }
            itens[k].Quantidade += Numero(r, "QUANTIDADE");
            itens[k].Valor += valor;
            itens[k].ValorPIS += Moeda(r, "VALOR_PIS");
            itens[k].ValorCOFINS += Moeda(r, "VALOR_COFINS");
            const std::string cst = Trim(Texto(r, "ICMS_CST"));
            const double aliquota = Numero(r, "ICMS");
            int a = LocalizarRegistroAnaliticoDiarioCF(analiticos, ecf, dia, cst, cfop, aliquota);
            if (a < 0) {
                TRegistroAnaliticoDiarioCF novo;
                novo.ImpFiscal = ecf;
                novo.DataMovimento = dia;
                novo.CST = cst;
                novo.CFOP = cfop;
                novo.Aliquota = aliquota;
                analiticos.push_back(novo);
                a = static_cast<int>(analiticos.size()) - 1;
            }
            analiticos[a].ValorOperacao += valor;
            analiticos[a].BaseCalcICMS += Moeda(r, "ICMS_BASECALC");
            analiticos[a].ValorICMS += icms;
        }
    }
    auto impressoras = Consulta(
        "select e.IMPFISCAL_ID, e.DESCRICAO, e.NR_SERIE, e.NR_CAIXA from IMPFISCAIS e where exists (select 1 from "
        "REDUCAOZ r where r.IMPFISCAL_ID = e.IMPFISCAL_ID and r.DATA between :DATA_INICIAL and :DATA_FINAL) order by "
        "e.IMPFISCAL_ID");
    periodo(*impressoras);
    std::vector<std::tuple<int, std::string, std::string, std::string>> lista;
    for (; !impressoras->Eof(); impressoras->Next())
        lista.emplace_back(impressoras->Fields(0)->AsInteger(), Texto(*impressoras, "DESCRICAO"),
                           Texto(*impressoras, "NR_SERIE"), Texto(*impressoras, "NR_CAIXA"));
    impressoras->Close();
    for (const auto& [ecf, descricao, serie, caixa] : lista) {
        auto c400 = Declaracao.RegistroC400();
        c400.SetTipo("C400");
        c400.SetModeloDF("2D");
        c400.SetModeloECF(descricao);
        c400.SetSerie(serie);
        c400.SetCaixa(caixa);
        c400.Gravar();
        auto reducoes = Consulta("select DATA, CRO, CRZ, COO, GRANDE_TOTAL, VENDA_BRUTA from REDUCAOZ where "
                                 "IMPFISCAL_ID = :ID and DATA between :DATA_INICIAL and :DATA_FINAL order by DATA");
        reducoes->ParamByName("ID")->SetAsInteger(ecf);
        periodo(*reducoes);
        for (; !reducoes->Eof(); reducoes->Next()) {
            db::TIBSQL& z = *reducoes;
            const TDateTime dia = z.FieldByName("DATA")->AsDateTime();
            auto c405 = Declaracao.RegistroC405();
            c405.SetTipo("C405");
            c405.SetData(dia);
            SeHouver(c405, &TRegistroC405::SetCRO, Texto(z, "CRO"));
            SeHouver(c405, &TRegistroC405::SetCRZ, Texto(z, "CRZ"));
            SeHouver(c405, &TRegistroC405::SetCOOFinal, Texto(z, "COO"));
            c405.SetGT(Moeda(z, "GRANDE_TOTAL"));
            c405.SetVendaBruta(Moeda(z, "VENDA_BRUTA"));
            c405.Gravar();
            auto doDia = [&](const auto& x) { return x.ImpFiscal == ecf && static_cast<int>(x.DataMovimento) == static_cast<int>(dia); };
            Currency pis, cofins;
            for (const TItemResumoDiarioCF& i : itens)
                if (doDia(i)) pis += i.ValorPIS, cofins += i.ValorCOFINS;
            if (pis > Currency() || cofins > Currency()) {
                auto c410 = Declaracao.RegistroC410();
                c410.SetTipo("C410");
                c410.SetValorPIS(pis);
                c410.SetValorCOFINS(cofins);
                c410.Gravar();
            }
            auto totais = Consulta("select CODIGO_TOTALIZADOR, VALOR, NUMERO_TOTALIZADOR, DESCRICAO_TOTALIZADOR from "
                                   "REDUCAOZ_TOTAIS where IMPFISCAL_ID = :ID and DATA = :DATA and VALOR > 0");
            totais->ParamByName("ID")->SetAsInteger(ecf);
            totais->ParamByName("DATA")->SetAsDate(dia);
            for (totais->ExecQuery(); !totais->Eof(); totais->Next()) {
                const std::string codigo = Trim(Texto(*totais, "CODIGO_TOTALIZADOR"));
                const int numero = totais->FieldByName("NUMERO_TOTALIZADOR")->AsInteger();
                auto c420 = Declaracao.RegistroC420();
                c420.SetTipo("C420");
                c420.SetCodTotalizador(codigo);
                c420.SetValorAcumulado(Moeda(*totais, "VALOR"));
                if (!codigo.empty() && (codigo[0] == 'S' || codigo[0] == 'T')) c420.SetNumero(std::to_string(numero));
                c420.SetDescricaoNumero(Texto(*totais, "DESCRICAO_TOTALIZADOR"));
                c420.Gravar();
                for (const TItemResumoDiarioCF& i : itens) {
                    if (!doDia(i) || !SameText(i.CodigoTotalizador, codigo) || i.NumeroTotalizador != numero) continue;
                    auto c425 = Declaracao.RegistroC425();
                    c425.SetTipo("C425");
                    c425.SetCodItem(i.CodItem);
                    c425.SetQuantidade(i.Quantidade);
                    c425.SetUnidade(i.Unidade);
                    c425.SetValor(i.Valor);
                    c425.SetValorPIS(i.ValorPIS);
                    c425.SetValorCOFINS(i.ValorCOFINS);
                    c425.Gravar();
                }
            }
            if (FPerfil == 'A') {
                auto cupons = Consulta(
                    "select c.ID_CUPOMFISCAL, c.MODELO, c.SITUACAO, c.COO, c.DATA_MOVIMENTO, c.VALOR_TOTAL, "
                    "c.VALOR_TOTAL_PIS, c.VALOR_TOTAL_COFINS, c.CPFCNPJ_DESTINATARIO, c.NOME_DESTINATARIO, i.COD_ITEM, "
                    "i.QUANTIDADE, i.UNIDADE, i.VALOR_TOTAL ITEM_TOTAL, i.ICMS_CST, i.CFOP, i.ICMS, i.VALOR_PIS, "
                    "i.VALOR_COFINS, i.CANCELADO from CUPOM_FISCAL c left join ITEM_CUPOMFISCAL i on "
                    "(i.ID_CUPOMFISCAL = c.ID_CUPOMFISCAL) where c.DATA_MOVIMENTO = :DATA and c.IMPFISCAL_ID = :ID "
                    "order by c.ID_CUPOMFISCAL, i.ITEM");
                cupons->ParamByName("DATA")->SetAsDate(dia);
                cupons->ParamByName("ID")->SetAsInteger(ecf);
                int atual = 0;
                bool cancelado = false;
                for (cupons->ExecQuery(); !cupons->Eof(); cupons->Next()) {
                    db::TIBSQL& c = *cupons;
                    const int id = c.FieldByName("ID_CUPOMFISCAL")->AsInteger();
                    if (id != atual) {
                        atual = id;
                        cancelado = c.FieldByName("SITUACAO")->AsInteger() != 0;
                        auto c460 = Declaracao.RegistroC460();
                        c460.SetTipo("C460");
                        c460.SetModelo(Trim(Texto(c, "MODELO")));
                        c460.SetSituacao(cancelado ? "02" : "00");
                        c460.SetNumero(Texto(c, "COO"));
                        if (!cancelado) {
                            c460.SetDataEmissao(c.FieldByName("DATA_MOVIMENTO")->AsDateTime());
                            c460.SetValor(Moeda(c, "VALOR_TOTAL"));
                            c460.SetValorPIS(Moeda(c, "VALOR_TOTAL_PIS"));
                            c460.SetValorCOFINS(Moeda(c, "VALOR_TOTAL_COFINS"));
                            c460.SetCpfCnpjAdquirente(SomenteNumeros(Texto(c, "CPFCNPJ_DESTINATARIO")));
                            c460.SetNomeAdquirente(Texto(c, "NOME_DESTINATARIO"));
                        }
                        c460.Gravar();
                    }
                    if (cancelado || c.FieldByName("COD_ITEM")->IsNull()) continue;
                    // A cancelled item is written with its quantity as cancelled.
                    const double quantidade = Numero(c, "QUANTIDADE");
                    auto c470 = Declaracao.RegistroC470();
                    c470.SetTipo("C470");
                    c470.SetCodItem(Trim(Texto(c, "COD_ITEM")));
                    c470.SetQuantidade(quantidade);
                    c470.SetQuantidadeCancelada(c.FieldByName("CANCELADO")->AsInteger() != 0 ? quantidade : 0);
                    c470.SetUnidade(Trim(Texto(c, "UNIDADE")));
                    c470.SetValor(Moeda(c, "ITEM_TOTAL"));
                    SeHouver(c470, &TRegistroC470::SetCST, Trim(Texto(c, "ICMS_CST")));
                    c470.SetCFOP(Texto(c, "CFOP"));
                    c470.SetAliquota(Currency::FromDouble(Numero(c, "ICMS")));
                    c470.SetValorPIS(Moeda(c, "VALOR_PIS"));
                    c470.SetValorCOFINS(Moeda(c, "VALOR_COFINS"));
                    c470.Gravar();
                }
            }
            for (const TRegistroAnaliticoDiarioCF& a : analiticos) {
                if (!doDia(a)) continue;
                auto c490 = Declaracao.RegistroC490();
                c490.SetTipo("C490");
                c490.SetCST(a.CST);
                c490.SetCFOP(std::to_string(a.CFOP));
                c490.SetAliquota(Currency::FromDouble(a.Aliquota));
                c490.SetValor(a.ValorOperacao);
                c490.SetBaseCalcICMS(a.BaseCalcICMS);
                c490.SetValorICMS(a.ValorICMS);
                c490.SetObsFiscal("");
                c490.Gravar();
            }
        }
    }
}

}  // namespace quarv
