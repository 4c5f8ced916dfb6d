#include "business/tax/ImpFiscaisDados.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

namespace {

// A numeric column exactly, a double one as its shortest decimal.
TValorExato exato(db::TField& f) {
    if (f.IsNull()) return {};
    if (f.DataType() == db::TFieldType::ftFloat) return TValorExato::Decimal(f.AsFloat());
    return TValorExato(f.AsCurrency());
}

}  // namespace

TValorExato AliquotaInterestadual(const std::string& UFOrigem, const std::string& UFDestino, int Origem,
                                  rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados) {
    const bool importado = Origem == 1 || Origem == 2 || Origem == 3 || Origem == 8;
    const bool nacional = Origem == 0 || Origem == 4 || Origem == 5 || Origem == 6 || Origem == 7;
    if (!importado && !nacional) return {};
    TValorExato r;
    ConsultarLinhas(
        "select first 1 UF_ORIGEM, UF_DESTINO, ALIQ_NACIONAL, ALIQ_IMPORTADO from ICMS_INTERESTADUAL "
        "where UF_ORIGEM = :UF_ORIGEM and UF_DESTINO = :UF_DESTINO and VIGENCIA_INICIAL <= :DATA_EMISSAO "
        "order by VIGENCIA_INICIAL desc",
        [&](db::TIBSQL& q) {
            q.ParamByName("UF_ORIGEM")->SetAsString(UFOrigem);
            q.ParamByName("UF_DESTINO")->SetAsString(UFDestino);
            q.ParamByName("DATA_EMISSAO")->SetAsDate(DataEmissao);
        },
        [&](db::TIBSQL& q) { r = exato(*q.FieldByName(importado ? "ALIQ_IMPORTADO" : "ALIQ_NACIONAL")); },
        BancoDados);
    return r;
}

TValorExato AliquotaInternaDestino(const std::string& Produto, const std::string& UF, TValorExato& ReducaoBC,
                                   TValorExato& FCP, db::TIBDatabase* BancoDados) {
    TValorExato r;
    ReducaoBC = FCP = TValorExato();
    ConsultarLinhas(
        "select pt.ALIQ_INTERNA, pt.REDUCAO_BC_INTERNA, tr.FCP from PRODUTOS_TRIBUTACOES pt "
        "inner join TRIBUTACOES tr on (tr.CODIGO = pt.TRIB_SAIDA) where pt.PRODUTO = :PRODUTO and pt.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(Produto);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) {
            r = exato(*q.Fields(0));
            ReducaoBC = exato(*q.Fields(1));
            FCP = exato(*q.Fields(2));
        },
        BancoDados);
    return r;
}

TValorExato PercentualPartilhaDestino(rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados) {
    TValorExato r;
    ConsultarLinhas(
        "select first 1 PORCENTAGEM_DESTINO from ICMS_PARTILHA where VIGENCIA_INICIAL <= :DATA_EMISSAO "
        "order by VIGENCIA_INICIAL desc",
        [&](db::TIBSQL& q) { q.ParamByName("DATA_EMISSAO")->SetAsDate(DataEmissao); },
        [&](db::TIBSQL& q) { r = exato(*q.Fields(0)); }, BancoDados);
    return r;
}

TValorExato AliquotaFCPDestino(const std::string& Produto, const std::string& UF, db::TIBDatabase* BancoDados) {
    TValorExato r;
    ConsultarLinhas(
        "select tr.FCP from PRODUTOS_TRIBUTACOES pt inner join TRIBUTACOES tr on (tr.CODIGO = pt.TRIB_SAIDA) "
        "where pt.PRODUTO = :PRODUTO and pt.UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("PRODUTO")->SetAsString(Produto);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) { r = exato(*q.Fields(0)); }, BancoDados);
    return r;
}

}  // namespace quarv
