// The one-time conversion of the stored coupon items to the data of version
// 2.6: every coupon's discount and surcharge spread over its items and the
// items' ICMS, PIS and COFINS figures taken again from the shares.
//
// The coupons are converted in order of their key, in batches; each batch's
// updates are committed together with the key of its last coupon
// ("cuponsfiscais.dados.convertido_ate"), so a conversion stopped at any
// moment goes on at the next start after the last committed coupon and never
// converts a coupon twice. The running mark ("cuponsfiscais.dados.atualizando")
// carries the station and the server time of its last batch: a mark nobody
// renews (the station was switched off mid-way) is stale and the next start
// takes the conversion over.
#include <fstream>

#include "business/declarations/CupomFiscalDados.h"
#include "common/Atualizador.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IndicadorProgresso.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace conversao_cupons {

const char* const VersaoConversao = "2.6.0.0";
const char* const ChaveVersao = "cuponsfiscais.dados.versao_atualizada";
const char* const ChaveAtualizando = "cuponsfiscais.dados.atualizando";
const char* const ChaveEstacao = "cuponsfiscais.dados.atualizando_estacao";
const char* const ChaveMomento = "cuponsfiscais.dados.atualizando_momento";
const char* const ChaveConvertidoAte = "cuponsfiscais.dados.convertido_ate";
const char* const FormatoMomento = "dd/mm/yyyy hh:nn:ss";

// A running mark whose last batch is older than this was left by a
// conversion that stopped.
constexpr int MinutosMarcaValida = 15;

bool versaoAbaixo(const std::string& Versao) {
    return MaiorVersao(rtl::Trim(Versao), VersaoConversao) == VersaoConversao;
}

std::string numero(rtl::Currency v) { return FormatarNumeroPonto(v.ToDouble(), 4); }

struct TLinhaConversao {
    int Cupom = 0, Item = 0;
    rtl::Currency BaseICMS, ICMS, BasePIS, PIS, BaseCOFINS, COFINS, RateioDesconto, RateioAcrescimo;
    double AliquotaPIS = 0, AliquotaCOFINS = 0;
};

// The text of a line as the conversion's record keeps it.
std::string textoLinha(const TLinhaConversao& l) {
    return "update ITEM_CUPOMFISCAL set ICMS_BASECALC = " + numero(l.BaseICMS) + ", VALOR_ICMS = " + numero(l.ICMS) +
           ", PIS_BASECALC = " + numero(l.BasePIS) + ", PIS = " + FormatarNumeroPonto(l.AliquotaPIS, 4) +
           ", VALOR_PIS = " + numero(l.PIS) + ", COFINS_BASECALC = " + numero(l.BaseCOFINS) +
           ", COFINS = " + FormatarNumeroPonto(l.AliquotaCOFINS, 4) + ", VALOR_COFINS = " + numero(l.COFINS) +
           ", RATEIO_DESCONTO = " + numero(l.RateioDesconto) + ", RATEIO_ACRESCIMO = " + numero(l.RateioAcrescimo) +
           " where ID_CUPOMFISCAL = " + std::to_string(l.Cupom) + " and ITEM = " + std::to_string(l.Item) + ";";
}

}  // namespace conversao_cupons

using namespace conversao_cupons;

int& TDMCupomFiscal::CuponsPorLoteConversao() {
    static int n = 200;
    return n;
}

bool TDMCupomFiscal::ConversaoEmOutraEstacao() {
    if (LerConfiguracaoInt(ChaveAtualizando, 0, false, FBancoDados) == 0) return false;
    std::string estacao, momento;
    LerConfiguracao(ChaveEstacao, "", false, estacao, FBancoDados);
    LerConfiguracao(ChaveMomento, "", false, momento, FBancoDados);
    if (estacao.empty() || rtl::SameText(estacao, NomeComputador())) return false;
    rtl::TDateTime quando = 0;
    // not typed: a stored setting, written by the conversion
    if (!rtl::TryStrToDateTime(momento, quando)) return false;
    return DataHoraServidor(FBancoDados) < rtl::IncMinute(quando, MinutosMarcaValida);
}

void TDMCupomFiscal::ConverterDadosVersao26() {
    if (!FBancoDados || !FBancoDados->Connected() || FAtualizandoDados) return;
    if (versaoAbaixo(VersaoBanco(FBancoDados) + ".0.9999")) return;
    std::string registrada;
    LerConfiguracao(ChaveVersao, "", false, registrada, FBancoDados);
    if (!versaoAbaixo(registrada)) return;
    if (ConversaoEmOutraEstacao()) return;

    const int convertidoAte = LerConfiguracaoInt(ChaveConvertidoAte, 0, false, FBancoDados);
    quarv::GravarLog(convertidoAte > 0
                         ? rtl::Format("******* Retomando conversão dados de cupons fiscais QUARV 2.6 após o cupom %d",
                                       {convertidoAte})
                         : std::string("******* Iniciando conversão dados de cupons fiscais QUARV 2.6"));
    // The mark, the station and the time go together.
    auto marcar = [this](db::TIBTransaction& tr) {
        GravarConfiguracaoNaTransacao(tr, ChaveEstacao, TipoConfigTexto, rtl::Variant(rtl::Copy(NomeComputador(), 1, 60)));
        GravarConfiguracaoNaTransacao(tr, ChaveMomento, TipoConfigTexto,
                                      rtl::Variant(rtl::FormatDateTime(FormatoMomento, DataHoraServidor(FBancoDados))));
    };
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        GravarConfiguracaoNaTransacao(*q.Transaction(), ChaveAtualizando, TipoConfigInteiro, rtl::Variant(1));
        marcar(*q.Transaction());
    });
    FAtualizandoDados = 1;

    std::unique_ptr<TIndicadorProgresso> progresso;
    struct TFim {
        TDMCupomFiscal& m;
        std::unique_ptr<TIndicadorProgresso>& p;
        ~TFim() {
            p.reset();
            m.FFiltro.Clear();
            try {
                if (m.TabelaDetalhe.Active()) m.TabelaDetalhe.Close();
                if (m.TabelaPrincipal.Active()) m.TabelaPrincipal.Close();
                m.SetAtualizandoDados(false);
            } catch (const std::exception& e) {
                quarv::GravarLog(std::string("ConverterDadosVersao26: ") + e.what());
            }
        }
    } fim{*this, progresso};

    FFiltro.Clear();
    FFiltro.Add("CF.ID_CUPOMFISCAL > " + std::to_string(std::max(0, convertidoAte)));
    AplicarFiltro();
    db::TDataSet& C = TabelaPrincipal;
    db::TDataSet& I = TabelaDetalhe;

    // The record of what was written, in the user's folder (a resumed
    // conversion adds to it).
    const std::string arquivo = PastaUsuario() + "ATUALIZAR_CF_VERSAO_2_6.sql";
    std::ofstream registro;
    try {
        registro.open(arquivo, convertidoAte > 0 ? std::ios::app : std::ios::trunc);
    } catch (const std::exception& e) {
        quarv::GravarLog(std::string("ConverterDadosVersao26: ") + e.what());
    }

    std::vector<TLinhaConversao> linhas;
    std::vector<int> cupons;
    // One batch's updates, its last coupon and, at the end, the version, in
    // one transaction.
    auto gravarLote = [&](bool Ultimo) {
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                db::TIBTransaction& tr = *q.Transaction();
                if (!linhas.empty()) {
                    q.SQL().SetText(
                        "update ITEM_CUPOMFISCAL set ICMS_BASECALC = :ICMS_BASECALC, VALOR_ICMS = :VALOR_ICMS, "
                        "PIS_BASECALC = :PIS_BASECALC, PIS = :PIS, VALOR_PIS = :VALOR_PIS, "
                        "COFINS_BASECALC = :COFINS_BASECALC, COFINS = :COFINS, VALOR_COFINS = :VALOR_COFINS, "
                        "RATEIO_DESCONTO = :RATEIO_DESCONTO, RATEIO_ACRESCIMO = :RATEIO_ACRESCIMO "
                        "where ID_CUPOMFISCAL = :ID_CUPOMFISCAL and ITEM = :ITEM");
                    for (const TLinhaConversao& l : linhas) {
                        q.ParamByName("ICMS_BASECALC")->SetAsCurrency(l.BaseICMS);
                        q.ParamByName("VALOR_ICMS")->SetAsCurrency(l.ICMS);
                        q.ParamByName("PIS_BASECALC")->SetAsCurrency(l.BasePIS);
                        q.ParamByName("PIS")->SetAsFloat(l.AliquotaPIS);
                        q.ParamByName("VALOR_PIS")->SetAsCurrency(l.PIS);
                        q.ParamByName("COFINS_BASECALC")->SetAsCurrency(l.BaseCOFINS);
                        q.ParamByName("COFINS")->SetAsFloat(l.AliquotaCOFINS);
                        q.ParamByName("VALOR_COFINS")->SetAsCurrency(l.COFINS);
                        q.ParamByName("RATEIO_DESCONTO")->SetAsCurrency(l.RateioDesconto);
                        q.ParamByName("RATEIO_ACRESCIMO")->SetAsCurrency(l.RateioAcrescimo);
                        q.ParamByName("ID_CUPOMFISCAL")->SetAsInteger(l.Cupom);
                        q.ParamByName("ITEM")->SetAsInteger(l.Item);
                        q.ExecQuery();
                        q.Close();
                    }
                }
                // The coupon's PIS and COFINS totals, as its save sums them.
                if (!cupons.empty()) {
                    q.SQL().SetText(
                        "update CUPOM_FISCAL CF set "
                        "VALOR_TOTAL_PIS = (select coalesce(sum(I.VALOR_PIS), 0) from ITEM_CUPOMFISCAL I where "
                        "I.ID_CUPOMFISCAL = CF.ID_CUPOMFISCAL and coalesce(I.CANCELADO, 0) = 0), "
                        "VALOR_TOTAL_COFINS = (select coalesce(sum(I.VALOR_COFINS), 0) from ITEM_CUPOMFISCAL I where "
                        "I.ID_CUPOMFISCAL = CF.ID_CUPOMFISCAL and coalesce(I.CANCELADO, 0) = 0) "
                        "where CF.ID_CUPOMFISCAL = :ID");
                    for (int id : cupons) {
                        q.ParamByName("ID")->SetAsInteger(id);
                        q.ExecQuery();
                        q.Close();
                    }
                }
                if (Ultimo) {
                    GravarConfiguracaoNaTransacao(tr, ChaveVersao, TipoConfigTexto,
                                                  rtl::Variant(std::string(VersaoConversao)));
                    GravarConfiguracaoNaTransacao(tr, ChaveConvertidoAte, TipoConfigInteiro, rtl::Variant(0), true,
                                                  rtl::Variant(0));
                } else {
                    GravarConfiguracaoNaTransacao(tr, ChaveConvertidoAte, TipoConfigInteiro,
                                                  rtl::Variant(cupons.back()));
                    marcar(tr);
                }
            });
        } catch (const std::exception& e) {
            quarv::GravarLog(std::string("Erro na atualização: ") + e.what());
            throw;
        }
        if (registro.is_open()) {
            for (const TLinhaConversao& l : linhas) registro << textoLinha(l) << "\r\n";
            registro.flush();
        }
        linhas.clear();
        cupons.clear();
    };

    if (C.Active() && !C.IsEmpty()) {
        C.Last();
        progresso = std::make_unique<TIndicadorProgresso>("Convertendo dados de cupons fiscais", C.RecordCount(),
                                                          false);
        int feitos = 0;
        for (C.First(); !C.Eof(); C.Next()) {
            RatearDescontoAcrescimo();
            const int id = C.FieldByName("ID_CUPOMFISCAL")->AsInteger();
            for (I.First(); !I.Eof(); I.Next()) {
                // The item's chain taken again, whether or not its shares
                // changed (an older item may lack its bases and amounts).
                I.Edit();
                atualizarItem();
                TLinhaConversao l;
                l.Cupom = id;
                l.Item = I.FieldByName("ITEM")->AsInteger();
                l.BaseICMS = I.FieldByName("ICMS_BASECALC")->AsCurrency();
                l.ICMS = CalcularValorICMS();
                l.BasePIS = I.FieldByName("PIS_BASECALC")->AsCurrency();
                l.PIS = CalcularValorPIS();
                l.BaseCOFINS = I.FieldByName("COFINS_BASECALC")->AsCurrency();
                l.COFINS = CalcularValorCOFINS();
                l.AliquotaPIS = I.FieldByName("PIS")->AsFloat();
                l.AliquotaCOFINS = I.FieldByName("COFINS")->AsFloat();
                l.RateioDesconto = I.FieldByName("RATEIO_DESCONTO")->AsCurrency();
                l.RateioAcrescimo = I.FieldByName("RATEIO_ACRESCIMO")->AsCurrency();
                linhas.push_back(l);
                I.Cancel();
            }
            // The results go by the batch's statements only: the open items
            // are put back as stored.
            TabelaDetalhe.CancelUpdates();
            cupons.push_back(id);
            ++feitos;
            if (feitos % 50 == 0) progresso->SetProgresso(feitos);
            if (static_cast<int>(cupons.size()) >= CuponsPorLoteConversao()) gravarLote(false);
        }
        progresso->SetProgresso(feitos);
    }
    gravarLote(true);
    quarv::GravarLog("******* Conversão dados de cupons fiscais QUARV 2.6 finalizada com sucesso");
}

}  // namespace quarv
