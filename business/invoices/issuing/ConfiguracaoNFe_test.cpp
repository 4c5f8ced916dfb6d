#include "fiscal/nfe/ConfiguracaoNFe.h"

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/nfe/REZoNFe.h"
#include "platform/db/IBSQL.h"

using namespace quarv;

namespace {

TEST(ConfiguracaoNFe, VersoesDasChaves) {
    struct Caso {
        TpcnModeloDF modelo;
        int xml, qr;
        TpcnVersaoDF versao;
        TpcnVersaoQrCode qrcode;
    } const casos[] = {
        {moNFe, -1, -1, ve400, veqr200}, {moNFe, 2, -1, ve310, veqr000}, {moNFCe, 0, -1, ve310, veqr000},
        {moNFe, 0, -1, ve200, veqr000},  {moNFe, -1, 1, ve400, veqr100}, {moNFe, 2, 1, ve310, veqr000},
        {moNFe, 7, 9, ve400, veqr300},   {moNFCe, 3, 0, ve400, veqr000},  {moNFCe, -1, 2, ve400, veqr200},
        {moNFCe, 3, 3, ve400, veqr300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << " " << c.xml << " " << c.qr);
        TREZoNFe nfe;
        nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
        ConfigurarVersaoNFe(nfe, c.xml, c.qr);
        EXPECT_EQ(nfe.Configuracoes().Geral().VersaoDF(), c.versao);
        EXPECT_EQ(nfe.Configuracoes().Geral().VersaoQRCode, c.qrcode);
    }
}

TEST(ConfiguracaoNFe, SemChavesGravaMenosUm) {
    db::TIBDatabase& bd = teste::BaseParametros();
    ExcluirConfiguracao("nfe.versao_xml", &bd);
    ExcluirConfiguracao("nfe.versao_qrcode", &bd);
    TREZoNFe nfe;
    ConfigurarVersaoNFe(nfe, &bd);
    EXPECT_EQ(nfe.Configuracoes().Geral().VersaoDF(), ve400);
    EXPECT_EQ(nfe.Configuracoes().Geral().VersaoQRCode, veqr200);
    for (const char* chave : {"nfe.versao_xml", "nfe.versao_qrcode"}) {
        const std::string valor = NaTransacaoPropria(&bd, [&](db::TIBSQL& q) {
            q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME");
            q.ParamByName("NOME")->SetAsString(chave);
            q.ExecQuery();
            return q.Eof() ? std::string("(nenhuma)") : q.Fields(0)->AsString();
        });
        EXPECT_EQ(valor, "-1") << chave;
    }
    GravarConfiguracao("nfe.versao_xml", TipoConfigInteiro, rtl::Variant(2), &bd);
    ConfigurarVersaoNFe(nfe, &bd);
    EXPECT_EQ(nfe.Configuracoes().Geral().VersaoDF(), ve310);
}

}  // namespace
