// Every bank of the bank selection prints its boleto: the print model for
// the banks it knows, the bank's own layout for every other one, from the
// account as its shop registers it. The bar code and digitable line are
// those worked out apart from each bank's statement of its free field and
// FEBRABAN's rules; a bank neither knows is refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/BoletoImpressoTeste.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::boleto;
namespace imp = quarv::teste::impresso;

namespace {

TContaCobranca Conta(const imp::TLoja& l) {
    TContaCobranca c;
    c.Banco = l.banco;
    c.Agencia = l.agencia;
    c.AgenciaDigito = l.agenciaDigito;
    c.Conta = l.numero;
    c.ContaDigito = l.numeroDigito;
    c.CodigoCedente = l.cedente;
    c.CodigoCedenteDigito = l.cedenteDigito;
    c.Carteira = l.carteira;
    c.Convenio = l.convenio;
    c.Padrao = l.padrao;
    return c;
}

// The bank codes of the selection, from the selection itself.
std::vector<int> BancosDaSelecao() {
    std::vector<int> r;
    TREZoBoleto b;
    for (int banco = 1; banco < 1000; ++banco) {
        try {
            if (b.GetTipoCobranca(banco, "1") != cobNenhum) r.push_back(banco);
        } catch (const rtl::Exception&) {
        }
    }
    return r;
}

TEST(ImpressaoDeCadaBanco, CadaBancoDaSelecaoImprimeOCodigoQueSeuLeiauteDiz) {
    RegistrarLayoutsBoleto();
    const std::vector<int> bancos = BancosDaSelecao();
    EXPECT_GE(bancos.size(), 45u);
    const rtl::TDateTime hoje = std::floor(rtl::Date());
    for (const int banco : bancos)
        EXPECT_TRUE(imp::Loja(banco)) << "nenhuma loja do banco " << banco;
    // Every shop of a bank of the selection: a bank's wallets on another
    // bank's scheme each have theirs.
    for (const imp::TLoja& loja : imp::Lojas()) {
        if (std::find(bancos.begin(), bancos.end(), loja.banco) == bancos.end()) continue;
        SCOPED_TRACE(loja.nome);
        const imp::TLoja* l = &loja;
        const TContaCobranca conta = Conta(*l);
        EXPECT_EQ(RecusaDaImpressao(conta, std::to_string(l->primeiro)), "") << "the account's wallet prints";
        for (const auto& [nosso, valor] : {std::pair<long long, long long>{l->primeiro, 15075},
                                           {l->primeiro + 8, 123456789}}) {
            impboleto::TImpBoleto b;
            b.NossoNumero = std::to_string(nosso);
            PreencherContaImpressao(b, conta);
            b.Cedente.Nome = "COMERCIO AVILA LTDA";
            b.Cedente.Cnpj = "11222333000181";
            b.Vencimento = hoje + 10;
            b.DataDocumento = b.DataProcessamento = hoje;
            b.Valor = rtl::Currency::FromRaw(valor * 100);
            b.Documento = "NF1";
            b.EspecieDoc = "DM";
            try {
                GerarImpressao(b, conta);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            imp::TBoleto esperado;
            esperado.nossoNumero = std::to_string(nosso);
            esperado.vencimento = hoje + 10;
            esperado.processamento = esperado.documento = hoje;
            esperado.centavos = valor;
            esperado.cnpj = "11222333000181";
            const std::string codigo = imp::CodigoDaLoja(*l, esperado);
            const auto& d = b.DadosGerados();
            EXPECT_EQ(d.CodigoBarras, codigo) << "free field " << imp::CampoLivre(*l, esperado);
            EXPECT_EQ(d.LinhaDigitavel, imp::LinhaDigitavel(codigo));
            EXPECT_EQ(d.CodigoBancoComDigito, l->bancoComDigito);
            EXPECT_FALSE(d.NumeroBancario.empty());
            EXPECT_FALSE(d.AgenciaCodigoCedente.empty());
            EXPECT_FALSE(d.NomeBanco.empty());
        }
    }
    // A bank of no layout is refused as the print model refuses it.
    impboleto::TImpBoleto b;
    TContaCobranca c;
    c.Banco = 999;
    PreencherContaImpressao(b, c);
    b.NossoNumero = "1";
    b.Vencimento = hoje + 10;
    b.Valor = rtl::Currency(10);
    try {
        GerarImpressao(b, c);
        ADD_FAILURE() << "999 printed";
    } catch (const impboleto::EImpBoleto& e) {
        EXPECT_EQ(e.Message(), "Classe não definida para o banco \"999\"");
    }
}

// A payer on a street longer than the address field: every layout of the
// bank selection that writes a remittance keeps the house number after the
// street cut to its field, in each format it writes.
TEST(ImpressaoDeCadaBanco, CadaLeiauteGuardaONumeroDoPagadorDeRuaLonga) {
    RegistrarLayoutsBoleto();
    const rtl::TDateTime hoje = std::floor(rtl::Date());
    int escritas = 0;
    for (const int banco : BancosDaSelecao()) {
        const imp::TLoja* l = imp::Loja(banco);
        if (!l) continue;   // the test above fails for it
        for (const TREZoLayoutRemessa formato : {c400, c240}) {
            SCOPED_TRACE(rtl::Format("%d CNAB%d", {banco, formato == c400 ? 400 : 240}));
            TREZoBoleto b;
            ASSERT_TRUE(PrepararConta(b, Conta(*l)));
            b.LayoutRemessa = formato;
            b.DataArquivo = hoje;
            TREZoCedente& c = b.Cedente;
            c.Nome = "COMERCIO AVILA LTDA";
            c.SetTipoInscricao(pJuridica);
            c.SetCNPJCPF("11222333000181");
            c.Logradouro = "RUA DA EMPRESA";
            c.NumeroRes = "500";
            c.Bairro = "CENTRO";
            c.Cidade = "PORTO ALEGRE";
            c.UF = "RS";
            c.CEP = "90000200";
            TREZoTitulo& t = teste::TituloComSacado(b, l->carteira, "1", "150,75");
            PrepararTitulo(t, Conta(*l), std::to_string(l->primeiro));
            t.Sacado().Logradouro = "AVENIDA DOS BANDEIRANTES PAULISTAS DE SAO VICENTE";
            t.Sacado().Numero = "9876";
            t.Sacado().Complemento = "AP 12";
            std::string texto;
            try {
                rtl::TMemoryStream m;
                b.GerarRemessaStream(1, m);
                texto.assign(m.Memory(), static_cast<size_t>(m.Size()));
            } catch (const rtl::Exception&) {
                continue;   // a format or a title this layout does not write
            }
            for (const std::string& linha : rtl::SplitString(texto, "\r\n"))
                if (linha.find("AVENIDA DOS BANDEIRANTES") != std::string::npos) {
                    ++escritas;
                    EXPECT_NE(linha.find("9876"), std::string::npos) << linha;
                }
        }
    }
    EXPECT_GE(escritas, 45);
}

}  // namespace
