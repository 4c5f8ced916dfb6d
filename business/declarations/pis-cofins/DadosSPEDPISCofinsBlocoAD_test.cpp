// Blocks A and D of the EFD-Contribuições file from June 2025 of the fixture
// company: a service note issued (NFS-e), one cancelled and one denied; a
// service bought, one cancelled; a transport service bought (CT-e) with a
// credit item and one without; a telecommunication bill with credit and one
// without. The purchases are entered through the purchase entry's module as
// its window does (items, "&2 Dados Fiscais" > "&Recalcular", the CSTs of the
// fiscal items typed in its grid); the file from the fiscal files dialog.
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"

#include <gtest/gtest.h>

#include "business/declarations/ArquivosFiscaisTeste.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/pis-cofins/ApuracaoEFDTeste.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"
#include "business/declarations/pis-cofins/FilialEFDTeste.h"
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/products/ProdutosDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::TDateTime;

namespace {

struct TItemCompra {
    const char* Produto;
    const char* Valor;
    const char* CST;   // PIS and COFINS of the fiscal item
};

struct TDocumentoCompra {
    const char* Modelo;
    int Numero;
    int Situacao;            // of the fiscal record: 0 regular, 1 cancelled
    const char* Natureza;    // of the credit base
    int CFOP;
    std::vector<TItemCompra> Itens;
    const char* Desconto = nullptr;   // given outside the note total
};

class BlocosADEFD : public teste::TArquivosFiscaisTeste {
protected:
    BlocosADEFD()
        : teste::TArquivosFiscaisTeste("efd-contribuicoes", [] {
              RegistrarEFDContribuicoes();
              RegistrarBlocosApuracaoEFD();
          }) {}
    void TearDown() override {
        for (char b : {'A', 'D', 'F', 'M', '1'}) RegistrarConstrutorBlocoEFD(b, {});
        teste::ExcluirApuracoesPisCofins(teste::BaseEmpresaSPED(), 2025, 6);
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection("EFD Contribuições");
        ini.UpdateFile();
        teste::TArquivosFiscaisTeste::TearDown();
    }

    // June's file from the dialog, with the incidence chosen on its page,
    // after June's PIS/COFINS assessments made under that incidence;
    // checked, its sample kept.
    std::string Gerar(int Incidencia, const std::string& Amostra) {
        {
            rtl::TIniFile ini(ArquivoIniUsuario());
            ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", Incidencia);
            ini.UpdateFile();
        }
        teste::ExcluirApuracoesPisCofins(teste::BaseEmpresaSPED(), 2025, 6);
        teste::ApurarPisCofins(teste::BaseEmpresaSPED(), *dialogs, 2025, 6);
        PeloMenu([&](TdlgArquivosFiscais& d) {
            d.cbArquivoFiscal->SetItemIndex(2);
            d.cbArquivoFiscalChange();
            d.cbMes->SetItemIndex(5);
            d.seAno->SetValue(2025);
            d.edDestino->SetText(pasta);
            auto* f = dynamic_cast<TFrameSPEDPISCofins0000*>(d.FindComponent("FrameSPEDPISCofins0000"));
            f->cbIncidencia->SetItemIndex(Incidencia);
            f->cbIncidenciaChange();
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
            d.btnGerarClick();
        });
        const std::string arquivo = pasta + "/EFDCONTRIBUICOES_12345678000195_202506.txt";
        EXPECT_TRUE(rtl::FileExists(arquivo));
        const std::string bytes = rtl::ReadFileBytes(arquivo);
        rtl::teste::GuardarAmostra("efd-contribuicoes", Amostra + "-" + rtl::ExtractFileName(arquivo), bytes);
        int codigo = 0;
        const std::string saida = teste::VerificarEFD(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << saida;
        return bytes;
    }

    // A service product of the products register.
    void ProdutoServico() {
        teste::TModulo<TDMProdutos> dm(ui::New<TDMProdutos>(nullptr, &teste::BaseEmpresaSPED()));
        dm->Novo();
        db::TDataSet& t = dm->TabelaPrincipal;
        t.FieldByName("CODIGO")->SetAsString("9501");
        t.FieldByName("DESCRICAO")->SetAsString("SUPORTE TECNICO MENSAL");
        t.FieldByName("SECAO")->SetAsInteger(1);
        t.FieldByName("UNIDADE")->SetAsString("UN");
        t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(mes->Fornecedor);
        t.FieldByName("PIS_CST")->SetAsString("01");
        t.FieldByName("COFINS_CST")->SetAsString("01");
        t.FieldByName("PVISTA")->SetAsCurrency(Currency(500));
        dm->PrepararTributacaoEstado();
        dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(1);
        if (!dm->Gravar()) throw rtl::Exception("O produto não foi gravado: 9501");
    }

    // The fixture's clerk is the user while the documents are entered.
    struct TBalconista {
        TUsuario antes = Usuario;
        TBalconista() {
            Usuario = TUsuario{};
            Usuario.Codigo = 501;
            Usuario.Nome = "VENDEDOR MARCOS";
            Usuario.Master = 1;
        }
        ~TBalconista() { Usuario = antes; }
    };

    // A purchase entry of the document, in cash, as the entry window saves
    // it (by the fixture's clerk), on the head office's database or another.
    int Compra(const TDocumentoCompra& d, db::TIBDatabase* Banco = nullptr, int Fornecedor = 0) {
        db::TIBDatabase& bd = Banco ? *Banco : teste::BaseEmpresaSPED();
        const TBalconista balconista;
        auto dm = teste::NovoModulo<TDMCompras>(bd);
        dm->Novo();
        auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
        const TDateTime emissao = EncodeDate(2025, 6, 2), entrada = EncodeDate(2025, 6, 4);
        T("TIPO").SetAsString("CP");
        T("FORNECEDOR").SetAsInteger(Fornecedor ? Fornecedor : mes->Fornecedor);
        T("TIPO_NOTA_FISCAL").SetAsInteger(1);
        T("DATAFATURA").SetAsDateTime(emissao);
        T("DATAENTRADA").SetAsDateTime(entrada);
        T("NATUREZA_BC_CREDITO").SetAsString(d.Natureza);
        if (std::string(d.Modelo) == "57") {
            T("CHAVE_DFE").SetAsString(
                MontarChaveAcesso(35, emissao, "77889900000166", 1, d.Numero, 1, 30000000 + d.Numero, 57));
            dm->dstEntradaFrete.FieldByName("NATUREZA_FRETE")->SetAsString("0");
        }
        for (const TItemCompra& i : d.Itens) {
            dm->TabelaDetalhe.Append();
            I("PRODUTO").SetAsString(i.Produto);
            I("QUANT").SetAsFloat(1);
            I("VALORUNIT").SetAsCurrency(Currency::FromDouble(std::stod(i.Valor)));
            I("CFOP").SetAsInteger(d.CFOP);
            I("CST_ICMS").SetAsString("090");
            I("PIS").SetAsFloat(1.65);
            I("COFINS").SetAsFloat(7.6);
            dm->TabelaDetalhe.Post();
        }
        if (d.Desconto) {
            T("AD_DSC_TNOTA").SetAsString("N");
            T("DESCONTO").SetAsCurrency(Currency::FromDouble(std::stod(d.Desconto)));
        }
        if (std::string(d.Modelo) == "3E" && !d.Situacao) {
            // The PIS and COFINS the service taker withheld.
            dm->dstRetencao.FieldByName("VALOR_PIS")->SetAsCurrency(Currency::FromDouble(3.25));
            dm->dstRetencao.FieldByName("VALOR_COFINS")->SetAsCurrency(Currency(15));
        }
        T("MODELO").SetAsString(d.Modelo);
        T("SERIE").SetAsString("1");
        T("NOTAFISCAL").SetAsInteger(d.Numero);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        dm->RecalcularDadosFiscais(nullptr);
        TDMSintegraR50& f = dm->SintegraR50();
        if (d.Situacao) f.dstR50M.FieldByName("SITUACAO")->SetAsInteger(d.Situacao);
        size_t k = 0;
        for (f.dstR54.First(); !f.dstR54.Eof(); f.dstR54.Next(), ++k) {
            f.dstR54.Edit();
            f.dstR54.FieldByName("CST_PIS")->SetAsString(d.Itens.at(k).CST);
            f.dstR54.FieldByName("CST_COFINS")->SetAsString(d.Itens.at(k).CST);
            f.dstR54.Post();
        }
        dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, entrada);
        if (!dm->Gravar()) throw rtl::Exception(rtl::Format("A compra da nota %d não foi gravada", {d.Numero}));
        return dm->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger();
    }

    // A sale's note made into the service note the city's NFS-e authorised:
    // model "3E" with its one service (the unified service of the settings),
    // its key and situation 0, a standard text and a court process.
    int NotaServico(int numero) {
        db::TIBDatabase& bd = teste::BaseEmpresaSPED();
        const TBalconista balconista;
        const TDateTime dia = EncodeDate(2025, 6, 10);
        teste::TModulo<TDMVendas> v(ui::New<TDMVendas>(nullptr, &bd));
        v->Novo();
        v->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(mes->ClienteDF);
        v->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(dia);
        v->TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(1);
        v->TabelaDetalhe.Append();
        v->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("1001");
        v->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
        v->TabelaDetalhe.Post();
        v->dstAVista.Append();
        v->dstAVista.Post();
        if (!v->Gravar()) throw rtl::Exception("A venda não foi gravada");
        const int venda = v->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
        TDMNotaFiscal n(nullptr, &bd);
        n.Usuario = 501;
        const int id = n.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(venda)}, numero, 1, 0, 1, 9, 0, dia,
                                         dia, TDadosAdicionais{}, TOpcoesNotaFiscal{});
        const std::string i = std::to_string(id);
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + i,
                      "update NOTASFISCAIS set MODELO = '3E', SERIE = '1', SITUACAO = 0, VALOR_TOTAL_NOTA = 500, "
                      "VALOR_TOTAL_SERVICOS = 500, VALOR_TOTAL_ISSQN = 10, VALOR_TOTAL_PIS = 8.25, "
                      "VALOR_TOTAL_COFINS = 38, VALOR_DESCONTO = 0, NFE_CHAVE = "
                      "'35503082112223330001810000000000000512490000000010' where ID_NOTAFISCAL = " + i,
                      "insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, QUANTIDADE, "
                      "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, BASE_CALCULO, ISS, VALOR_ISS, CFOP, PIS_CST, "
                      "PIS_BASECALC, PIS, VALOR_PIS, COFINS_CST, COFINS_BASECALC, COFINS, VALOR_COFINS, "
                      "INFORMACOES_ADICIONAIS) values (" + i + ", 1, null, '[SERVICO UNIFICADO]', 1, 500, 500, 0, "
                      "500, 2, 10, 5933, '01', 500, 1.65, 8.25, '01', 500, 7.6, 38, 'Contrato 7' || ascii_char(13) || "
                      "ascii_char(10) || 'Junho')",
                      "update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO) values (901, 0, 'RETENCAO', "
                      "'Retencao de PIS e COFINS na fonte') matching (CODIGO)",
                      "insert into NOTASFISCAIS_TEXTOS (ID_NOTAFISCAL, TEXTO) values (" + i + ", 901)",
                      "insert into NF_PROCESSOS (ID_NOTAFISCAL, NUMERO, ORIGEM) values (" + i + ", 'PROC123', 3)",
                      "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                      "('efd_contribuicoes.servico_unificador.cod_item', 0, '9501') matching (NOME)"});
        return id;
    }
};

TEST_F(BlocosADEFD, TheServicesTransportAndTelecommunicationOfJuneGiveBlocksAAndD) {

    ProdutoServico();
    NotaServico(61);
    // A cancelled note and a denied number of the same series.
    Executar(teste::BaseEmpresaSPED(),
             {"insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
              "VALOR_TOTAL_NOTA, NFE_CHAVE) values (9801, 62, '3E', '1', 'S', '2025-06-11', '2025-06-11', 1, 90, "
              "'35503082112223330001810000000000000512490000000062')",
              "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
              "VALOR_TOTAL_NOTA) values (9802, 63, '3E', '1', 'S', '2025-06-12', '2025-06-12', 3, 0)",
              // A note that goes with a fiscal coupon (its revenue is the coupon's).
              "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, MODELO, SERIE, TIPO, DATAEMISSAO, DATASAIDA, SITUACAO, "
              "VALOR_TOTAL_NOTA, CODIGO_DESTINATARIO) values (9803, 64, '3E', '1', 'S', '2025-06-13', '2025-06-13', 0, "
              "30, " + std::to_string(mes->ClienteDF) + ")",
              "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, UNIDADE, QUANTIDADE, "
              "VALOR_UNITARIO, VALOR_TOTAL, CFOP, SOMAR_TOTAL) values (9803, 1, '1001', 'ARROZ', 'UN', 1, 30, 30, 5929, "
              "1)"});
    Compra({"3E", 4101, 0, "03", 1933, {{"1002", "300.00", "50"}, {"1003", "200.00", "50"}}});
    Compra({"3E", 4102, 1, "03", 1933, {{"1002", "80.00", "50"}}});
    Compra({"57", 4201, 0, "07", 1353, {{"1001", "120.00", "50"}, {"1002", "30.00", "70"}}});
    Compra({"57", 4202, 1, "07", 1353, {{"1001", "50.00", "50"}}});
    Compra({"22", 4301, 0, "13", 1303, {{"1003", "99.90", "50"}}});
    Compra({"22", 4302, 0, "13", 1303, {{"1003", "45.00", "70"}}});
    Compra({"22", 4303, 1, "13", 1303, {{"1003", "20.00", "50"}}});

    const std::string bytes = Gerar(0, "blocosAD");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A001"), std::vector<std::string>{"|A001|0|"}) << bytes;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A010"), std::vector<std::string>{"|A010|12345678000195|"});
    // The service taken with its two items (the note total net of the
    // contributions withheld), the cancelled one by its
    // identification only, the NFS-e issued with its service and ISS, the
    // cancelled note by its number, the note of a coupon without values; the
    // denied number is not a document.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A100"),
              (std::vector<std::string>{
                  "|A100|0|1|2|00|1||4101||02062025|04062025|481,75|0|0,00|500,00|8,25|500,00|38,00|3,25|15,00|0,00|",
                  "|A100|0|1||02|1||4102||||||||||||||",
                  "|A100|1|0|3|00|1||61|35503082112223330001810000000000000512490000000010|10062025|10062025|500,00|0|"
                  "0,00|500,00|8,25|500,00|38,00|0,00|0,00|10,00|",
                  "|A100|1|0||02|1||62||||||||||||||",
                  "|A100|1|0|3|00|1||64||13062025|13062025|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}))
        << bytes;
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A170"),
              (std::vector<std::string>{"|A170|1|1002||300,00|0,00|03|0|50|300,00|1,6500|4,95|50|300,00|7,6000|22,80|||",
                                        "|A170|2|1003||200,00|0,00|03|0|50|200,00|1,6500|3,30|50|200,00|7,6000|15,20|||",
                                        "|A170|1|9501|Contrato 7 Junho|500,00|0,00|||01|500,00|1,6500|8,25|01|500,00|7,6000|38,00|||"}));
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D001"), std::vector<std::string>{"|D001|0|"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D010"), std::vector<std::string>{"|D010|12345678000195|"});
    // The CT-e taken: one line per CST and rate, the freight nature of the
    // entry, the credit-base nature of the purchase.
    const auto d100 = teste::LinhasDoRegistro(bytes, "D100");
    ASSERT_EQ(d100.size(), 2u) << bytes;
    EXPECT_EQ(d100[1].substr(0, 28), "|D100|0|1||57|02|1||4202|352") << "a cancelled one by its identification";
    EXPECT_EQ(d100[1].substr(70), "|||||||||||||");
    EXPECT_EQ(d100[0].substr(0, 26), "|D100|0|1|2|57|00|1||4201|");
    EXPECT_EQ(d100[0].substr(70), "|02062025|04062025|||150,00|0,00|0|150,00|0,00|0,00|0,00|||");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D101"), (std::vector<std::string>{"|D101|0|120,00|50|07|120,00|1,6500|1,98||",
                                                                  "|D101|0|30,00|70|07|0,00|1,6500|0,00||"}));
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D105"), (std::vector<std::string>{"|D105|0|120,00|50|07|120,00|7,6000|9,12||",
                                                                  "|D105|0|30,00|70|07|0,00|7,6000|0,00||"}));
    // The bill with credit, a cancelled one by its identification; the one
    // with CST 70 only is not listed.
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D500"),
              (std::vector<std::string>{"|D500|0|1|2|22|00|1|000|000004301|02062025|04062025|99,90|0,00|99,90|0,00|"
                                        "0,00|0,00|0,00|0,00||1,65|7,59||",
                                        "|D500|0|1||22|02|1|000|000004303|||||||||||||||"}));
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D501"), std::vector<std::string>{"|D501|50|99,90|13|99,90|1,6500|1,65||"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D505"), std::vector<std::string>{"|D505|50|99,90|13|99,90|7,6000|7,59||"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A110"), std::vector<std::string>{"|A110|901||"});
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A111"), std::vector<std::string>{"|A111|PROC123|3|"});
    // The unified service's product is declared with the others.
    bool servico = false;
    for (const std::string& l : teste::LinhasDoRegistro(bytes, "0200")) servico = servico || l.rfind("|0200|9501|SUPORTE", 0) == 0;
    EXPECT_TRUE(servico) << bytes;

    // Cumulative incidence only: no credit is taken on services or
    // transport; the issued notes stay, and the bills (no incidence rule).
    const std::string cumulativo = Gerar(1, "cumulativo-blocosAD");
    const auto a100 = teste::LinhasDoRegistro(cumulativo, "A100");
    ASSERT_EQ(a100.size(), 3u) << cumulativo;
    EXPECT_EQ(a100[0].substr(0, 22), "|A100|1|0|3|00|1||61|3");
    EXPECT_TRUE(teste::LinhasDoRegistro(cumulativo, "D100").empty());
    EXPECT_EQ(teste::LinhasDoRegistro(cumulativo, "D500").size(), 2u);
    EXPECT_EQ(teste::LinhasDoRegistro(cumulativo, "0190"), std::vector<std::string>{"|0190|UN|UNIDADE|"})
        << "the unit of the unified service's product";
    EXPECT_EQ(teste::LinhasDoRegistro(cumulativo, "0150").size(), 2u) << "the bill's supplier declared";
}

}  // namespace

namespace {

// A branch's service taken and bill: its own A010 and D010; its A100 of a
// purchase carries no bases nor withheld contributions (the head office's
// credit bases), its D100 and D500 as the head office's. The service's
// discount, given outside the note total, is the document's and its item's.
TEST_F(BlocosADEFD, ABranchGivesItsOwnEstablishmentInBlocksAAndD) {
    const teste::TFilialTeste& filial = teste::BaseFilial(*dialogs);
    {
        db::TIBDatabase b;
        teste::AbrirFilial(filial, b);
        Compra({"3E", 5101, 0, "03", 1933, {{"1002", "100.00", "50"}}, "10.00"}, &b, filial.Mes.Fornecedor);
        Compra({"57", 5201, 0, "07", 1353, {{"1001", "60.00", "50"}}}, &b, filial.Mes.Fornecedor);
        Compra({"21", 5301, 0, "13", 1303, {{"1003", "40.00", "50"}}}, &b, filial.Mes.Fornecedor);
        // A CT-e the branch issued in June: its daily run in the branch's D010
        // (the assessment counts it).
        Executar(b, {"delete from CONHECIMENTO where ID = 9801",
                     "insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CFOP, PRESTACAO_VALOR, "
                     "PIS_CST, PIS, PIS_BC, VALOR_PIS, COFINS_CST, COFINS, COFINS_BC, VALOR_COFINS) values (9801, '57', "
                     "'1', 901, 0, '2025-06-12 10:00', 5353, 200, '01', 1.65, 200, 3.30, '01', 7.6, 200, 15.20)"});
    }
    struct TSemCTe {
        const teste::TFilialTeste& filial;
        ~TSemCTe() {
            db::TIBDatabase b;
            teste::AbrirFilial(filial, b);
            Executar(b, {"delete from CONHECIMENTO where ID = 9801"});
        }
    } semCTe{filial};
    const teste::TEstacaoComFilial estacao(filial);
    const std::string bytes = Gerar(0, "filial-blocosAD");
    {
        // The branch's D010 holds its D200 and D201.
        const size_t d010 = bytes.find("\r\n|D010|12345678000276|");
        ASSERT_NE(d010, std::string::npos);
        const size_t d200 = bytes.find("\r\n|D200|57|00|1||000000901|000000901|5353|12062025|200,00|0,00|\r\n", d010);
        EXPECT_NE(d200, std::string::npos) << bytes;
        EXPECT_NE(bytes.find("\r\n|D201|01|200,00|200,00|1,6500|3,30||\r\n", d200), std::string::npos) << bytes;
    }
    const auto a010 = teste::LinhasDoRegistro(bytes, "A010");
    ASSERT_FALSE(a010.empty());
    EXPECT_EQ(a010.back(), "|A010|12345678000276|");
    const auto a100 = teste::LinhasDoRegistro(bytes, "A100");
    ASSERT_FALSE(a100.empty());
    EXPECT_EQ(a100.back(), "|A100|0|1|" + std::to_string(filial.Mes.Fornecedor) +
                               "|00|1||5101||02062025|04062025|81,75|0|10,00|0,00|1,65|0,00|7,60|0,00|0,00|0,00|");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "A170").back(), "|A170|1|1002||100,00|10,00|03|0|50|100,00|1,6500|1,65|50|100,00|7,6000|7,60|||");
    const auto d010 = teste::LinhasDoRegistro(bytes, "D010");
    ASSERT_FALSE(d010.empty());
    EXPECT_EQ(d010.back(), "|D010|12345678000276|");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D101").back(), "|D101|0|60,00|50|07|60,00|1,6500|0,99||");
    EXPECT_EQ(teste::LinhasDoRegistro(bytes, "D500").back().substr(0, 34), "|D500|0|1|" + std::to_string(filial.Mes.Fornecedor) +
                                                                 "|21|00|1|000|000005301|");
    std::string log;
    for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(TDMSPEDPISCofins::ArquivoLog()), "\r\n"))
        log += l + "\n";
    for (const char* linha : {"Bloco A (Matriz)", "Bloco A (Filial 2)", "Bloco D (Matriz)", "Bloco D (Filial 2)"})
        EXPECT_NE(log.find(linha), std::string::npos) << linha << "\n" << log;
}

}  // namespace
