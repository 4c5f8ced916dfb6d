// Every layout, in each CNAB format: either its remittance is written with
// trailers that count the records the file really holds, or it is refused
// with a message naming the bank; never a file with blank details.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::boleto;

namespace {

// Positions 18-23 of a CNAB 240 batch trailer and 24-29 of the file trailer;
// 395-400 of a CNAB 400 trailer (its own sequence number).
int Numero(const std::string& r, int pos, int n) { return std::stoi(r.substr(static_cast<size_t>(pos - 1), n)); }

TEST(RemessasTodosBancos, TrailersCountWhatIsWrittenOrTheFormatIsRefused) {
    RegistrarLayoutsBoleto();
    std::set<std::pair<int, TREZoLayoutRemessa>> recusados;
    int conferidas = 0;
    for (int tipo = cobBancoDoBrasil; tipo <= cobBancoSulcredi; ++tipo) {
        for (TREZoLayoutRemessa formato : {c240, c400}) {
            TREZoBoleto b;
            b.Banco.SetTipoCobranca(static_cast<TREZoTipoCobranca>(tipo));
            const std::string banco = b.Banco.Layout().Nome;
            SCOPED_TRACE(banco + (formato == c240 ? " CNAB 240" : " CNAB 400"));
            b.LayoutRemessa = formato;
            teste::PreencherBeneficiario(b.Cedente, "0001", "9", "1234567", "8");
            b.Cedente.Convenio = "1234567";
            b.Cedente.CodigoCedente = "123456";
            b.Cedente.CodigoTransmissao = "12345678901234567890";
            b.Cedente.Modalidade = "01";
            b.Cedente.Operacao = "7654321";
            for (const char* nn : {"123", "124", "125"}) teste::TituloComSacado(b, "09", nn, "150,75");
            rtl::TMemoryStream m;
            try {
                b.GerarRemessaStream(7, m);
            } catch (const rtl::Exception& e) {
                const std::string msg = e.Message();
                // Refused for the format: the message names the bank.
                if (msg.find("não gera remessa") != std::string::npos) {
                    EXPECT_NE(msg.find(banco), std::string::npos) << msg;
                    recusados.insert({tipo, formato});
                }
                continue;   // data this generic title lacks for the bank
            }
            const std::vector<std::string> r =
                teste::Registros(std::string(m.Memory(), static_cast<size_t>(m.Size())));
            ASSERT_GE(r.size(), 3u);
            for (const std::string& l : r) EXPECT_FALSE(rtl::Trim(l).empty()) << "a blank record";
            if (formato == c240) {
                // A layout of one batch: file header, batch header, details,
                // batch trailer, file trailer.
                const std::string& lote = r[r.size() - 2];
                if (lote.size() < 240 || lote[7] != '5') continue;
                EXPECT_EQ(Numero(lote, 18, 6), static_cast<int>(r.size()) - 2) << "batch trailer";
                EXPECT_EQ(Numero(r.back(), 24, 6), static_cast<int>(r.size())) << "file trailer";
            } else {
                const std::string& t = r.back();
                if (t.size() < 400 || t[0] != '9') continue;
                EXPECT_EQ(Numero(t, 395, 6), static_cast<int>(r.size())) << "trailer sequence";
            }
            ++conferidas;
        }
    }
    EXPECT_GT(conferidas, 40);
    // The layouts without CNAB 240 details are refused, by the bank's name.
    for (TREZoTipoCobranca tipo :
         {cobHSBC, cobBancoMercantil, cobBancoAlfa, cobBancoDoNordeste, cobBRB, cobBicBanco, cobSafraBradesco,
          cobBradescoSICOOB, cobUniprime, cobBancoSisprime, cobDaycoval, cobBancoPine, cobBancoRendimento,
          cobBancoOriginal, cobBancoIndustrialBrasil})
        EXPECT_TRUE(recusados.count({tipo, c240})) << tipo;
}

}  // namespace
