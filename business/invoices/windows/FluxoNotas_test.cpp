// A user's way through the fiscal-note windows against the fake authority
// and the fake SMTP server: from a sale, "Gerar Nota Fiscal", the generation
// dialog, the register on the new note (volumes and a text edited and
// saved), "Imprimir" (authorised, the DANFE preview exported to PDF), the
// e-mail, "Cancelar NF-e" and the next e-mail with the event; and "Emitir
// NFC-e" with a typed CPF. Headless, and in real Qt windows whose pictures
// are kept under the build folder.
#include <gtest/gtest.h>

#include <regex>

#include "business/purchases/filtroCompra.h"
#include "business/purchases/filtroDevolucaoFornecedor.h"
#include "business/purchases/DevolucaoFornecedorDados.h"
#include "business/sales/VendasDados.h"
#include "business/sales/UnitImprimeComp.h"
#include "business/sales/VendasForm.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/EmitirNFCeForm.h"
#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "fiscal/printouts/REZoNFeDANFEFRDM.h"
#include "business/sales/filtroPedido.h"
#include "platform/net/testing/SmtpServer.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportTest.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using teste::Configurar;
using teste::Executa;
using teste::Executar;
using teste::Valor;

namespace {

// The pictures of a run (none headless).
struct TFotos {
    std::string pasta;
    void operator()(ui::TCustomForm& f, const std::string& nome) const {
#ifdef QUARV_TESTE_QT
        if (pasta.empty()) return;
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/" + nome + ".png")) << nome;
#else
        (void)f;
        (void)nome;
#endif
    }
};

TFormNotasFiscais* RegistroAberto() {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormNotasFiscais*>(ui::Screen().Forms(i))) return f;
    return nullptr;
}

// The issuing tests' company, certificate and fake authority, the windows'
// main connection and user, the printouts' templates, printing into a
// spooler of the test and mail through the fake SMTP server. The approximate
// tax method is set (the issuing set-up does it), as the warning about it
// asks a company to do.
class FluxoNotas : public teste::TEmissaoTeste {
protected:
    teste::TSpoolerTeste spooler;
    std::optional<rtl::test::TVariavelDefinida> tmpdir;
    net::teste::TServidorSmtpTeste smtp{{net::teste::TModoTlsSmtp::StartTls, "loja", "segredo"}};

    void SetUp() override {
        teste::TEmissaoTeste::SetUp();
        teste::PrepararTelasNotas(bd);
        const std::string r = pastas.raiz;
        teste::ConfigurarImpressaoEmail(bd, r, smtp.Porta());
        Configurar(bd, "nfce.idtoken", "1");
        {
            // The NFC-e settings the windows' set-up cleared come back.
            TParametros par(&bd);
            par.SetNFCeCSC("0123456789ABCDEF");
        }
        TREZoNFeFRClass::Spooler = &spooler;
        // What is made for an e-mail goes into a temporary folder of the test.
        rtl::ForceDirectories(r + "/tmp");
        tmpdir.emplace("TMPDIR", r + "/tmp");
    }
    void TearDown() override {
        TREZoNFeFRClass::Spooler = nullptr;
        tmpdir.reset();
        teste::EncerrarTelasNotas();
        teste::TEmissaoTeste::TearDown();
    }
    void apontar(TDMNotasFiscais& m) {
        ApontarAutoridadeFalsa(m);
        m.ModuloImpressao().Mail.AutoridadesPem = net::teste::TServidorTeste::Autoridade().CertPem;
    }
    void GerarImprimirDaVenda(const TFotos& foto);
    void DevolucaoSimbolica(const TFotos& foto);
    void EmitirNFCeComCPF(const TFotos& foto);
    void CancelarNFCeEmCadaModo(const TFotos& foto);
    void CancelarNFCeComPagamentoRecebido(const TFotos& foto);
    // "Emitir NFC-e" on a sale; the note's id (0 when none).
    int EmitirNFCe(int venda);
    int NotaParcelada(int venda);
    TFormNotasFiscais* RegistroNaNota(int id, TDMNotasFiscais*& modulo);
    void EsperarPrevia(const TFotos& foto, const std::string& nome, std::string& textos);
    void ImprimirParceladaPeloRegistro(const TFotos& foto);
    void SemCertificado(const TFotos& foto);
};

// A symbolic return (kind 12) to a supplier: "Gerar Nota Fiscal" of the
// return offers its origin kind and number, the register opens on the new
// note, which is issued; the return shows the note's number. The NF-e is
// kept as a sample.
void FluxoNotas::DevolucaoSimbolica(const TFotos& foto) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTelasNotasFiscais();
    Executar(bd, {"update or insert into FORNECEDORES (CODIGO) values (9201) matching (CODIGO)"});
    auto* dev = ui::New<TDMDevolucaoFornecedor>(nullptr, &bd);
    struct Liberar {
        TDMDevolucaoFornecedor* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dev};
    dev->Novo();
    dev->TabelaPrincipal.FieldByName("TIPO")->SetAsInteger(12);
    dev->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(9201);
    dev->TabelaPrincipal.FieldByName("MOTIVO")->SetAsString("MERCADORIA EM CONSIGNACAO");
    dev->TabelaDetalhe.Append();
    dev->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("NF1");
    dev->TabelaDetalhe.FieldByName("QUANTIDADE")->SetAsFloat(2);
    dev->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->SetAsCurrency(rtl::Currency(10));
    dev->TabelaDetalhe.Post();
    ASSERT_TRUE(dev->Gravar());
    const int numero = dev->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    dialogs->ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        EXPECT_EQ(d.cbTipoNF->Items()[d.cbTipoNF->ItemIndex()], "Devolução Simbólica");
        EXPECT_EQ(d.frameDevolucao->GetNumero(), numero);
        foto(d, "dlgGerarNotaFiscal_DevolucaoSimbolica");
        // The entry kinds show the purchase-entry frame in its place.
        d.cbTipoNF->UserSelect(5);
        EXPECT_TRUE(d.frameCompra->Visible());
        EXPECT_FALSE(d.frameDevolucao->Visible());
        foto(d, "dlgGerarNotaFiscal_Compra");
        d.cbTipoNF->UserSelect(2);
        d.frameDevolucao->SetNumero(numero);
        d.btnGerar->Click();
    });
    dev->GerarNotaFiscal();
    TFormNotasFiscais* notas = RegistroAberto();
    ASSERT_NE(notas, nullptr) << "the register opens on the new note";
    TDMNotasFiscais& modulo = notas->DMNotas();
    apontar(modulo);
    const int id = modulo.GetIDNotaFiscal();
    EXPECT_EQ(dev->TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger(), id);
    EXPECT_EQ(dev->TabelaPrincipal.FieldByName("NOTA_FISCAL")->AsInteger(), std::stoi(nota(id, "NUMERO")));
    foto(*notas, "FormNotasFiscais_DevolucaoSimbolica");
    // A return names the note of the goods it returns (the authority refuses
    // one without): the supplier's consignment note, typed in the register.
    notas->BtAlterar->Click();
    // The supplier's refund typed as a payment: a return carries none.
    modulo.dstPagamentos.Append();
    modulo.dstPagamentos.FieldByName("TIPO_PAGAMENTO")->SetAsString("0");
    modulo.dstPagamentos.FieldByName("FORMA_PAGAMENTO")->SetAsString("01");
    modulo.dstPagamentos.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(20));
    modulo.dstPagamentos.Post();
    modulo.dstNFNFe.Append();
    modulo.dstNFNFe.FieldByName("CHAVE_NFE")->SetAsString(
        MontarChaveAcesso(35, rtl::Date(), "11444777000161", 1, 4321, 1, 12345678, 55));
    modulo.dstNFNFe.Post();
    notas->BtGravar->Click();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    notas->btnImprimir->Click();
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    const std::string xml = modulo.GetXMLNota();
    EXPECT_NE(xml.find("<xProd>"), std::string::npos);
    EXPECT_NE(xml.find("<finNFe>4</finNFe>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>"), std::string::npos) << xml;
    rtl::teste::GuardarAmostra("compras", "devolucao-simbolica-nfe.xml", xml);
    notas->Close();
    ui::Application().ProcessMessages();
}

void FluxoNotas::GerarImprimirDaVenda(const TFotos& foto) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    new TMenuPrincipal(*principal);
    RegistrarTelasNotasFiscais();
    teste::VendaTeste(bd, 7601, 9201, {{"NF1", "UN", 1, 3, "10"}, {"NF2", "UN", 1, 2, "5"}});
    auto* vendas = ui::New<TDMVendas>(nullptr, &bd);
    auto* form = ui::New<TFormVendas>(nullptr, vendas, false);
    form->Show();
    ui::Application().ProcessMessages();   // the window's start-up, before the user acts
    ASSERT_TRUE(vendas->Localizar("NUMERO", "7601"));
    // The sale the window shows is the one the dialog gets.
    const int venda = vendas->TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    EXPECT_EQ(venda, 7601) << "the sale looked for, not the register's first";
    ASSERT_TRUE(form->btnGerarNotaFiscal->Enabled());
    dialogs->ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        EXPECT_EQ(d.framePedido->EDNumero->Valor(), venda);
        EXPECT_EQ(d.Modelo(), "55");
        d.chkDadosAdicionais[0]->SetChecked(true);
        foto(d, "dlgGerarNotaFiscal");
        d.btnGerar->Click();
    });
    form->btnGerarNotaFiscal->Click();
    TFormNotasFiscais* notas = RegistroAberto();
    ASSERT_NE(notas, nullptr) << "the register opens on the new note";
    TDMNotasFiscais& modulo = notas->DMNotas();
    apontar(modulo);
    const int id = modulo.GetIDNotaFiscal();
    EXPECT_EQ(Valor(bd, "select count(*) from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(venda) + " and ID_NOTAFISCAL = " +
                            std::to_string(id)),
              "1");
    EXPECT_EQ(notas->edModelo->Text(), "55");
    EXPECT_EQ(notas->gbDestinatario->Caption(), "Destinatário");
    notas->BtAlterar->Click();
    ASSERT_TRUE(modulo.EmEdicao());
    notas->PCEdicao->SetActivePage(notas->tsFrete);
    notas->edQuantVolumes->SetText("2");
    notas->edQuantVolumes->UpdateRecord();
    EXPECT_TRUE(notas->edEspecie->Enabled());
    notas->edEspecie->SetText("CAIXA");
    notas->edEspecie->UpdateRecord();
    foto(*notas, "FormNotasFiscais_Frete");
    notas->PCEdicao->SetActivePage(notas->tsDadosAdicionais);
    notas->mmDadosAdicionais->SetText("ENTREGA AGENDADA");
    notas->mmDadosAdicionais->UpdateRecord();
    foto(*notas, "FormNotasFiscais_DadosAdicionais");
    notas->BtGravar->Click();
    EXPECT_FALSE(modulo.EmEdicao());
    EXPECT_EQ(nota(id, "cast(QUANT_VOLUMES_TRANSP as integer) || '|' || ESPECIE_VOLUMES_TRANSP"), "2|CAIXA");
    EXPECT_NE(nota(id, "DADOS_ADICIONAIS").find("ENTREGA AGENDADA"), std::string::npos);
    notas->PCEdicao->SetActivePageIndex(0);
    foto(*notas, "FormNotasFiscais");

    // "Imprimir": sent, authorised, and the DANFE shown; the preview's PDF
    // holds the key and the protocol.
    ASSERT_TRUE(notas->btnImprimir->Enabled());
    const std::string pdf = pastas.raiz + "/previa-danfe.pdf";
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        foto(previa, "FormVisualizaRelatorio_DANFE");
        previa.ExportarPdf(pdf);
        f.SetModalResult(ui::mrOk);
    });
    notas->btnImprimir->Click();
    const std::string chave = nota(id, "NFE_CHAVE");
    ASSERT_EQ(chave.size(), 44u);
    const std::string protocolo = autoridade.ProtocoloDe(chave);
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    EXPECT_EQ(nota(id, "NFE_PROTOCOLO_AUTORIZACAO"), protocolo);
    EXPECT_FALSE(notas->BtAlterar->Enabled()) << "an authorised note is not edited";
    ASSERT_TRUE(rtl::FileExists(pdf));
    EXPECT_EQ(Executa("command -v pdftotext"), 0) << "pdftotext ausente (pacote poppler-utils)";
    {
        const std::string texto = teste::TextoPDF(pdf);
        EXPECT_NE(texto.find(chave), std::string::npos) << texto.substr(0, 400);
        EXPECT_NE(texto.find(protocolo), std::string::npos);
    }
    foto(*notas, "FormNotasFiscais_Autorizada");

    // The window of the print after the sale: its authorised NF-e's DANFE.
    {
        auto* rapida = ui::New<TFormImpressaoRapida>(nullptr);
        rapida->SetNumero(venda);
        rapida->AdicionarDocumento("Imprimir nota(s) fiscal(is)", CriarDocumentoVenda("Imprimir nota(s) fiscal(is)", 0));
        rapida->Documento(0).SetImprimir(true);
        rapida->FormShow();
        rapida->Show();
        std::string danfe;
        dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
            danfe = report::teste::TextosDasPaginas(dynamic_cast<report::TFormVisualizaRelatorio&>(f).Relatorio());
            f.SetModalResult(ui::mrOk);
        });
        rapida->btnVisualizar->Click();
        EXPECT_EQ(dialogs->Pending(), 0u);
        EXPECT_NE(danfe.find(protocolo), std::string::npos) << danfe.substr(0, 400);
        ui::Free(rapida);
    }

    // A second note for the same sale is refused while this one stands.
    dialogs->ExpectModal("dlgGerarNotaFiscal", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgGerarNotaFiscal&>(f);
        d.btnGerar->Click();
        d.btnCancelar->Click();
    });
    dialogs->ExpectMessage("Já existe nota fiscal autorizada ou em edição para a origem selecionada", ui::mrOk,
                           ui::mtError);
    form->btnGerarNotaFiscal->Click();
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS"), "1");

    // "Enviar NF-e por e-mail": the addresses asked, then the SMTP password;
    // the message carries the XML and the DANFE.
    dialogs->ExpectInput("Informe os e-mails dos destinatários separados por ;", std::string("compras@cliente.com.br"))
        .ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    notas->btnEmail->Click();
    auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].Para, std::vector<std::string>{"compras@cliente.com.br"});
    EXPECT_NE(recebidos[0].Dados.find(chave + "-nfe.xml"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find(chave + "-nfe.pdf"), std::string::npos);

    // "Cancelar NF-e" within the time, and the next e-mail with the event.
    ASSERT_TRUE(notas->btnCancelarNFe->Enabled());
    dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("Cancelamento por erro de digitacao"))
        .ExpectMessage("Você informou a justificativa: Cancelamento por erro de digitacao", ui::mrYes)
        .ExpectMessage("Resultado do processamento do evento obtido:\r\n\r\n135 - ", ui::mrOk, ui::mtInformation);
    notas->btnCancelarNFe->Click();
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "char_length(NFE_PROTOCOLO_CANCELAMENTO)"), "15");
    EXPECT_NE(nota(id, "coalesce(NFE_CANCELAMENTO_XML_ID, 0)"), "0") << "the event row";
    dialogs->ExpectInput("Informe os e-mails dos destinatários separados por ;", std::string("compras@cliente.com.br"))
        .ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    notas->btnEmail->Click();
    recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_NE(recebidos[1].Dados.find("e101101" + chave + "01-procEventoNFe.xml"), std::string::npos);

    semErros();
    ui::Free(notas);
    ui::Free(form);
    ui::Free(vendas);
    LimparRegistrosMenu();
}

void FluxoNotas::EmitirNFCeComCPF(const TFotos& foto) {
    teste::VendaTeste(bd, 7602, 9202, {{"NF1", "UN", 1, 1, "10"}});
    Executar(bd, {"update PESSOAS set CPF_CNPJ = '' where CODIGO = 9202"});
    auto* f = ui::New<TFormEmitirNFCe>(nullptr);
    f->AoCriarModuloNotas = [this](TDMNotasFiscais& m) { apontar(m); };
    f->Show();
    f->InformarPedido(7602);
    f->edCPFCNPJ->SetText("111.444.777-35");
    f->edNomeDestinatario->SetText("CONSUMIDOR FINAL");
    f->edLogradouro->SetText("RUA NOVA");
    f->edNumeroEnderecoDestinatario->SetText("10");
    f->edComplemento->SetText("FUNDOS");
    f->edBairro->SetText("CENTRO");
    f->edCidade->SetText("São Paulo");
    f->edUF->SetText("SP");
    foto(*f, "FormEmitirNFCe");
    f->btnEmitirCupom->Click();
    ASSERT_GT(f->IdNotaFiscal(), 0);
    const int id = f->IdNotaFiscal();
    EXPECT_EQ(nota(id, "MODELO || '|' || CPFCNPJ_DESTINATARIO || '|' || NOME_DESTINATARIO || '|' || "
                       "LOGRADOURO_DESTINATARIO || '|' || UF_DESTINATARIO || '|' || coalesce(COMPLEMENTO_DESTINATARIO, '')"),
              "65|111.444.777-35|CONSUMIDOR FINAL|RUA NOVA|SP|");
    conferirAutorizada(id, "65");
    EXPECT_EQ(spooler.jobs.size(), 1u) << "the DANFCE printed";
    EXPECT_TRUE(f->btnEmitirCupom->Enabled());
    semErros();
    ui::Free(f);
}

int FluxoNotas::EmitirNFCe(int venda) {
    auto* emitir = ui::New<TFormEmitirNFCe>(nullptr);
    emitir->AoCriarModuloNotas = [this](TDMNotasFiscais& m) { apontar(m); };
    emitir->Show();
    emitir->InformarPedido(venda);
    emitir->btnEmitirCupom->Click();
    const int id = emitir->IdNotaFiscal();
    ui::Free(emitir);
    return id;
}

// "Emitir NFC-e" on a counter sale, then "Cancelar NF-e" in the register on
// the note, under each "nfce.excluir_venda_cancelamento": the sale deleted
// (without asking, or asked and confirmed) or unlinked.
void FluxoNotas::CancelarNFCeEmCadaModo(const TFotos& foto) {
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'parametros.vendas.bloquear_alteracao_venda_em_lote'"});
    struct Caso {
        const char* nome;
        int modo;
        const char* resposta;   // to "Excluir venda vinculada à NFC-e?" ("" when not asked)
        bool excluida;
    } const casos[] = {
        {"0 deletes without asking", 0, "", true},
        {"1 asks and Yes deletes", 1, "Sim", true},
        {"1 asks and No unlinks", 1, "Não", false},
        {"2 only unlinks", 2, "", false},
    };
    int venda = 7610;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string v = std::to_string(++venda);
        teste::VendaTeste(bd, venda, 9202, {{"NF1", "UN", 1, 1, "10"}});
        Executar(bd, {"update VENDAS set EMITIUCUPOM = 'X' where NUMERO = " + v});
        Configurar(bd, "nfce.excluir_venda_cancelamento", std::to_string(c.modo), 0);
        const int id = EmitirNFCe(venda);
        ASSERT_GT(id, 0);
        ASSERT_EQ(nota(id, "MODELO || SITUACAO"), "650");

        auto* modulo = ui::New<TDMNotasFiscais>(nullptr, &bd);
        apontar(*modulo);
        auto* registro = CreateComDM<TFormNotasFiscais>(nullptr, modulo, false);
        registro->Show();
        teste::AbrirNota(*modulo, id);
        registro->AtualizaBotoes();
        EXPECT_TRUE(registro->btnCancelarNFe->Enabled());
        dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("Cancelamento por erro de digitacao"))
            .ExpectMessage("Você informou a justificativa", ui::mrYes)
            .ExpectMessage("135 - ", ui::mrOk, ui::mtInformation);
        if (*c.resposta)
            dialogs->ExpectMessage("Excluir venda vinculada à NFC-e?",
                                   std::string(c.resposta) == "Sim" ? ui::mrYes : ui::mrNo);
        registro->btnCancelarNFe->Click();
        EXPECT_EQ(nota(id, "SITUACAO"), "1");
        if (c.modo == 0) foto(*registro, "FormNotasFiscais_NFCeCancelada");
        if (c.excluida) {
            EXPECT_EQ(Valor(bd, "select count(*) from VENDAS where NUMERO = " + v), "0");
            EXPECT_EQ(Valor(bd, "select count(*) from ITVENDA where NUMERO = " + v), "0");
        } else {
            EXPECT_EQ(Valor(bd, "select EMITIUCUPOM from VENDAS where NUMERO = " + v), "N");
        }
        ui::Free(registro);
        ui::Free(modulo);
    }
    semErros();
}

// "Cancelar NF-e" on the NFC-e of a sale whose money came through a PSP or
// a TEF card: the sale keeps its payment rows (unlinked from the note) and
// the operator is told what to refund; a sale whose PIX was refunded, or
// paid by a card typed by hand, goes as before.
void FluxoNotas::CancelarNFCeComPagamentoRecebido(const TFotos& foto) {
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'parametros.vendas.bloquear_alteracao_venda_em_lote'",
                  "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, "
                  "PAGAR_CONTA, TIPO_NFCE, TEF) values (721, 'CARTAO DEBITO TEF', 'CDT', 1, 0, 'B', 0, '04', 1) "
                  "matching (CODIGO)"});
    const std::string e2e = "E0000000020270101120000000000001";
    struct Caso {
        const char* nome;
        int modo;
        std::string antes, depois;   // the sale's payment before the note, the terminal's card data after it
        const char* resposta;        // to "Excluir venda vinculada à NFC-e?" ("" when not asked)
        const char* aviso;           // the line naming the payment ("" when the sale goes)
        bool estornadoDepois = false;  // its PIX refunded after the note (it then paid nothing)
    } const casos[] = {
        {"a PIX confirmed, deleted without asking", 0,
         "update VENDA_AVISTA set FORMA_PAGAMENTO = 8, PIX_SITUACAO = 2, PIX_TXID = 'tx1', PIX_E2E = '" + e2e + "'", "",
         "", "- PIX de R$ 10,00 (E2E E0000000020270101120000000000001): estorne-o pela tela de vendas"},
        {"a PIX confirmed by hand, asked", 1, "update VENDA_AVISTA set FORMA_PAGAMENTO = 8, PIX_SITUACAO = 6", "", "",
         "- PIX de R$ 10,00"},
        {"a TEF card", 1, "update VENDA_AVISTA set FORMA_PAGAMENTO = 7",
         "update NF_PAGAMENTOS set CNPJ_OPERADORA_CARTAO = '01027058000191', BANDEIRA_CARTAO = '02', "
         "CODIGO_AUTORIZACAO_CARTAO = '123456'",
         "", "- Cartão de R$ 10,00 (autorização 123456): cancele-o pelo TEF"},
        {"a TEF card whose answer named no acquirer", 1,
         "update VENDA_AVISTA set FORMA_PAGAMENTO = 721, NUMERO_AUTORIZACAO = 'A901'", "", "",
         "- Cartão de R$ 10,00 (autorização A901): cancele-o pelo TEF"},
        {"a refunded PIX", 0, "update VENDA_AVISTA set FORMA_PAGAMENTO = 8, PIX_SITUACAO = 2, PIX_E2E = '" + e2e + "'",
         "", "", "", true},
        {"a card typed by hand", 1, "update VENDA_AVISTA set FORMA_PAGAMENTO = 7, NUMERO_AUTORIZACAO = '654321'", "",
         "Sim", ""},
    };
    int venda = 7620;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string v = std::to_string(++venda);
        teste::VendaTeste(bd, venda, 9202, {{"NF1", "UN", 1, 1, "10"}});
        Executar(bd, {"update VENDAS set EMITIUCUPOM = 'X' where NUMERO = " + v, c.antes + " where NUMERO = " + v});
        Configurar(bd, "nfce.excluir_venda_cancelamento", std::to_string(c.modo), 0);
        const int id = EmitirNFCe(venda);
        ASSERT_GT(id, 0);
        ASSERT_EQ(nota(id, "MODELO || SITUACAO"), "650");
        if (!c.depois.empty()) Executar(bd, {c.depois + " where ID_NOTAFISCAL = " + std::to_string(id)});
        if (c.estornadoDepois) Executar(bd, {"update VENDA_AVISTA set PIX_SITUACAO = 4 where NUMERO = " + v});

        TDMNotasFiscais* modulo = nullptr;
        auto* registro = RegistroNaNota(id, modulo);
        registro->AtualizaBotoes();
        dialogs->ExpectInput("Justificativa para o cancelamento:", std::string("Cancelamento por erro de digitacao"))
            .ExpectMessage("Você informou a justificativa", ui::mrYes)
            .ExpectMessage("135 - ", ui::mrOk, ui::mtInformation);
        if (*c.resposta) dialogs->ExpectMessage("Excluir venda vinculada à NFC-e?", ui::mrYes);
        if (*c.aviso) dialogs->ExpectMessage("A venda " + v + " tem pagamento confirmado e não foi excluída", ui::mrOk,
                                             ui::mtWarning);
        const size_t vistas = dialogs->Shown().size();
        registro->btnCancelarNFe->Click();
        EXPECT_EQ(nota(id, "SITUACAO"), "1");
        const auto mostradas = dialogs->Shown();
        if (*c.aviso) {
            std::string aviso;
            for (size_t i = vistas; i < mostradas.size(); ++i)
                if (mostradas[i].Text.find("tem pagamento confirmado") != std::string::npos) aviso = mostradas[i].Text;
            EXPECT_NE(aviso.find(c.aviso), std::string::npos) << aviso;
            if (c.modo == 0) foto(*registro, "FormNotasFiscais_NFCeCanceladaPagamentoConfirmado");
            // The sale and its payment rows stay, only the note's link goes.
            EXPECT_EQ(Valor(bd, "select EMITIUCUPOM || '|' || (select count(*) from VENDA_AVISTA A where A.NUMERO = "
                                "V.NUMERO) from VENDAS V where NUMERO = " + v),
                      "N|1");
        } else {
            EXPECT_EQ(Valor(bd, "select count(*) from VENDAS where NUMERO = " + v), "0");
            EXPECT_EQ(Valor(bd, "select count(*) from VENDA_AVISTA where NUMERO = " + v), "0");
        }
        if (c.modo == 0 && *c.aviso) {
            EXPECT_EQ(Valor(bd, "select PIX_E2E from VENDA_AVISTA where NUMERO = " + v), e2e);
        }
        ui::Free(registro);
        ui::Free(modulo);
    }
    semErros();
}

// A sale on a term of three instalments and its note, open in the register
// window as a user finds it.
int FluxoNotas::NotaParcelada(int venda) {
    Executar(bd, {"update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC) values (9911, "
                  "'30/60/90 DIAS', 'P', 3) matching (CODIGO)",
                  "delete from VENDAS_NOTASFISCAIS where NUMERO = " + std::to_string(venda)});
    teste::VendaTeste(bd, venda, 9201, {{"NF1", "UN", 1, 3, "10"}, {"NF2", "UN", 1, 2, "5"}});
    const std::string v = std::to_string(venda);
    Executar(bd, {"delete from VENDA_AVISTA where NUMERO = " + v, "update VENDAS set PRAZO = 9911 where NUMERO = " + v,
                  "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (" + v + ", 1, current_date + 30, 13.33, 6)",
                  "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (" + v + ", 2, current_date + 60, 13.33, 6)",
                  "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (" + v + ", 3, current_date + 90, 13.34, 6)"});
    TDMNotaFiscal geracao(nullptr, &bd);
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    const rtl::TDateTime hoje = rtl::Date();
    const int id = geracao.GerarNotaFiscal("55", "1", 0, 0, "", {v}, 1, 1, 0, 1, 9, 0, hoje, hoje, dados, opcoes);
    EXPECT_EQ(Valor(bd, "select count(*) || '|' || sum(VALOR) from PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " +
                            std::to_string(id)),
              "3|40.0000");
    return id;
}

// The note register window on a note, as a user opens it.
TFormNotasFiscais* FluxoNotas::RegistroNaNota(int id, TDMNotasFiscais*& modulo) {
    modulo = ui::New<TDMNotasFiscais>(nullptr, &bd);
    apontar(*modulo);
    auto* registro = CreateComDM<TFormNotasFiscais>(nullptr, modulo, false);
    registro->Show();
    teste::AbrirNota(*modulo, id);
    return registro;
}

// The DANFE preview expected next: its picture taken, its texts kept.
void FluxoNotas::EsperarPrevia(const TFotos& foto, const std::string& nome, std::string& textos) {
    dialogs->ExpectModal("FormVisualizaRelatorio", [&foto, nome, &textos](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        foto(previa, nome);
        textos = report::teste::TextosDasPaginas(previa.Relatorio());
        f.SetModalResult(ui::mrOk);
    });
}

// "Imprimir" in the register of a note on three instalments: sent once with
// its three instalments, authorised, the DANFE shown (the window's total of
// the instalments walks the same rows while the note is built).
void FluxoNotas::ImprimirParceladaPeloRegistro(const TFotos& foto) {
    const int id = NotaParcelada(7621);
    TDMNotasFiscais* modulo = nullptr;
    TFormNotasFiscais* registro = RegistroNaNota(id, modulo);
    registro->PCEdicao->SetActivePage(registro->tsFrete);
    EXPECT_EQ(registro->lbTotalParcelas->Caption(), "40,00");
    std::string danfe;
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    EsperarPrevia(foto, "FormVisualizaRelatorio_DANFE_Parcelas", danfe);
    registro->btnImprimir->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    const std::string chave = nota(id, "NFE_CHAVE");
    ASSERT_EQ(nota(id, "SITUACAO"), "0");
    EXPECT_EQ(autoridade.Autorizadas().count(chave), 1u);
    const std::string xml = modulo->GetXMLNota();   // as stored with its protocol
    size_t duplicatas = 0;
    for (size_t p = xml.find("<dup>"); p != std::string::npos; p = xml.find("<dup>", p + 1)) ++duplicatas;
    EXPECT_EQ(duplicatas, 3u);
    for (const char* d : {"<nDup>001</nDup>", "<nDup>002</nDup>", "<nDup>003</nDup><dVenc>"})
        EXPECT_NE(xml.find(d), std::string::npos) << d;
    EXPECT_NE(xml.find("<vDup>13.34</vDup>"), std::string::npos);
    EXPECT_NE(danfe.find("13,34"), std::string::npos) << "the DANFE's instalments";
    EXPECT_EQ(registro->lbTotalParcelas->Caption(), "40,00");
    semErros();
    ui::Free(registro);
    ui::Free(modulo);
}

// Without a certificate set, "Visualizar" of a note not yet authorised shows
// its DANFE for checking, without fiscal value; "Imprimir" says where the
// certificate is set and sends nothing.
void FluxoNotas::SemCertificado(const TFotos& foto) {
    {
        TParametros par(&bd);
        par.SetArquivoCertificadoEstacao("");
    }
    const int id = NotaParcelada(7622);
    TDMNotasFiscais* modulo = nullptr;
    TFormNotasFiscais* registro = RegistroNaNota(id, modulo);
    std::string danfe;
    dialogs->ExpectMessage("A visualização do DANFE será exibida estritamente para conferência.", ui::mrOk,
                           ui::mtWarning);
    EsperarPrevia(foto, "FormVisualizaRelatorio_DANFE_Conferencia", danfe);
    registro->btnVisualizar->Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_NE(danfe.find("SEM VALOR FISCAL"), std::string::npos) << danfe.substr(0, 400);
    EXPECT_NE(danfe.find("13,34"), std::string::npos);

    // Said before anything is asked or sent (the program's error box shows it).
    std::string erro;
    try {
        registro->btnImprimir->Click();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, MensagemSemCertificado);
    EXPECT_NE(erro.find("Parâmetros > Fiscal"), std::string::npos);
    EXPECT_TRUE(autoridade.ChavesRecebidas().empty());
    EXPECT_EQ(nota(id, "coalesce(NFE_PROTOCOLO_AUTORIZACAO, '')"), "");
    ui::Free(registro);
    ui::Free(modulo);
}

// A quantity typed in the register's item grid changes the note's total
// beyond what rounding leaves: the payment rows keep what the sale was paid
// (one row or two alike), the sending stops naming both amounts, and nothing
// is sent.
TEST_F(FluxoNotas, PaymentsFollowAQuantityEditedInTheRegister) {
    LimparRegistrosMenu();
    struct Caso {
        const char* nome;
        bool segundaLinha;
    } casos[] = {{"one payment row", false}, {"two payment rows", true}};
    int venda = 7630;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++venda;
        // A sale of 3 × 10,00 paid in cash; its note carries the payment.
        const int id = teste::NotaDeVenda(bd, "55", venda, 9201, {{"NF1", "UN", 1, 3, "10"}}, venda - 7630);
        TDMNotasFiscais* modulo = nullptr;
        TFormNotasFiscais* registro = RegistroNaNota(id, modulo);
        ASSERT_EQ(Valor(bd, "select count(*) || '|' || sum(VALOR) from NF_PAGAMENTOS where ID_NOTAFISCAL = " +
                                std::to_string(id)),
                  "1|30.00");
        registro->BtAlterar->Click();
        ASSERT_TRUE(modulo->EmEdicao());
        if (c.segundaLinha) {
            modulo->dstPagamentos.Append();
            modulo->dstPagamentos.FieldByName("TIPO_PAGAMENTO")->SetAsString("0");
            modulo->dstPagamentos.FieldByName("FORMA_PAGAMENTO")->SetAsString("01");
            modulo->dstPagamentos.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(5));
            modulo->dstPagamentos.Post();
        }
        // The user types 2 in the first item's quantity.
        modulo->TabelaDetalhe.First();
        registro->GrdDetalhe->SetFocus();
        modulo->TabelaDetalhe.Edit();
        modulo->TabelaDetalhe.FieldByName("QUANTIDADE")->SetAsFloat(2);
        modulo->TabelaDetalhe.Post();
        EXPECT_EQ(modulo->TabelaPrincipal.FieldByName("VALOR_TOTAL_NOTA")->AsCurrency(), rtl::Currency(20));
        registro->BtGravar->Click();
        ASSERT_FALSE(modulo->EmEdicao());
        // What the sale was paid stays the note's payment: no row takes the
        // 10,00 the edit took off.
        EXPECT_EQ(Valor(bd, "select sum(VALOR) from NF_PAGAMENTOS where ID_NOTAFISCAL = " + std::to_string(id)),
                  c.segundaLinha ? "35" : "30");
        const int antes = autoridade.Requisicoes("NFeAutorizacao4");
        // Refused before the question to send (the program's handler
        // shows the text).
        std::string erro;
        try {
            registro->btnImprimir->Click();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, std::string("Os pagamentos (R$ ") + (c.segundaLinha ? "35,00" : "30,00") +
                            ") não conferem com o total da nota (R$ 20,00). Corrija os pagamentos da nota ou os "
                            "valores dos itens antes de enviá-la");
        EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), antes) << "nothing sent";
        EXPECT_EQ(nota(id, "SITUACAO"), "4");
        ui::Free(registro);
        ui::Free(modulo);
    }
    semErros();
}

// What a sale was paid is what its NF-e declares: a sale of an item with ST
// by margin and IPI to a final consumer, its CST 10 kept with no ST charged
// ("impostos.icms.st.consumidor_final" off: the reverse calculation leaves
// no room for an ST the note does not carry), and a sale's note whose volumes and additional
// data the user edits in the register, each sent from the register and
// authorised with its detPag, less the change, the sale's own payments and
// the note's total. (A gap beyond rounding is refused naming both amounts:
// PaymentsFollowAQuantityEditedInTheRegister.)
TEST_F(FluxoNotas, PaymentsOfAnSTAndIPISaleAndOfANoteEditedInTheRegisterAreWhatTheSaleWasPaid) {
    LimparRegistrosMenu();
    teste::ProdutoComSTEIPI(bd);
    struct Caso {
        const char* nome;
        teste::TItemVendaTeste item;
        bool editar;
    } casos[] = {{"ST and IPI", {"NF3", "UN", 1, 3, "45.67"}, false},
                 {"edited in the register", {"NF1", "UN", 1, 3, "20.79"}, true}};
    int venda = 7640;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++venda;
        GravarConfiguracao("impostos.icms.st.consumidor_final", TipoConfigBooleano, c.editar ? 1 : 0, &bd);
        teste::VendaTeste(bd, venda, 9201, {c.item});
        const rtl::Currency pago = rtl::Currency::FromDouble(
            std::stoll(Valor(bd, "select cast(sum(VALOR_RECEBIDO - coalesce(VALOR_TROCO, 0)) * 100 as bigint) from "
                                 "VENDA_AVISTA where NUMERO = " + std::to_string(venda))) / 100.0);
        TDMNotaFiscal g(nullptr, &bd);
        const rtl::TDateTime hoje = rtl::Date();
        const int id = g.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(venda)}, venda, 0, 0, 1, 9,
                                         0, hoje, hoje, TDadosAdicionais{}, TOpcoesNotaFiscal{});
        TDMNotasFiscais* modulo = nullptr;
        TFormNotasFiscais* registro = RegistroNaNota(id, modulo);
        if (c.editar) {
            registro->BtAlterar->Click();
            ASSERT_TRUE(modulo->EmEdicao());
            registro->PCEdicao->SetActivePage(registro->tsFrete);
            registro->edQuantVolumes->SetText("2");
            registro->edQuantVolumes->UpdateRecord();
            registro->edEspecie->SetText("CAIXA");
            registro->edEspecie->UpdateRecord();
            registro->PCEdicao->SetActivePage(registro->tsDadosAdicionais);
            registro->mmDadosAdicionais->SetText("ENTREGA AGENDADA");
            registro->mmDadosAdicionais->UpdateRecord();
            registro->BtGravar->Click();
            ASSERT_FALSE(modulo->EmEdicao());
        }
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
        registro->btnImprimir->Click();
        EXPECT_EQ(dialogs->Pending(), 0u);
        ASSERT_EQ(nota(id, "SITUACAO"), "0");
        EXPECT_EQ(autoridade.Autorizadas().count(nota(id, "NFE_CHAVE")), 1u);
        const std::string xml = modulo->GetXMLNota();
        rtl::Currency declarado, troco, vNF;
        const std::regex vPag("<vPag>([0-9.]+)</vPag>"), vTroco("<vTroco>([0-9.]+)</vTroco>"),
            total("<ICMSTot>[\\s\\S]*?<vNF>([0-9.]+)</vNF>");
        for (auto i = std::sregex_iterator(xml.begin(), xml.end(), vPag); i != std::sregex_iterator(); ++i)
            declarado += rtl::Currency::FromDouble(std::stod((*i)[1].str()));
        std::smatch m;
        if (std::regex_search(xml, m, vTroco)) troco = rtl::Currency::FromDouble(std::stod(m[1].str()));
        ASSERT_TRUE(std::regex_search(xml, m, total)) << xml;
        vNF = rtl::Currency::FromDouble(std::stod(m[1].str()));
        EXPECT_EQ(rtl::FormatCurr("0.00", declarado - troco), rtl::FormatCurr("0.00", pago)) << xml;
        EXPECT_EQ(declarado - troco, vNF) << xml;
        if (c.editar) {
            EXPECT_NE(xml.find("<qVol>2</qVol>"), std::string::npos) << xml;
        }
        rtl::teste::GuardarAmostra("notas", std::string("nfe-pago-pela-venda-") + (c.editar ? "editada" : "st-ipi") +
                                                ".xml", xml);
        ui::Free(registro);
        ui::Free(modulo);
    }
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'impostos.icms.st.consumidor_final'"});
    semErros();
}

TEST_F(FluxoNotas, FromTheSaleToPrinting) { GerarImprimirDaVenda({}); }

TEST_F(FluxoNotas, ANoteOnThreeInstalmentsIsPrintedFromTheRegister) { ImprimirParceladaPeloRegistro({}); }

TEST_F(FluxoNotas, WithoutACertificateThePreviewIsForCheckingAndSendingSaysWhereToSetIt) { SemCertificado({}); }

TEST_F(FluxoNotas, ASymbolicReturnToTheSupplierGetsItsNote) { DevolucaoSimbolica({}); }

TEST_F(FluxoNotas, EmitNFCeWithATypedCPF) { EmitirNFCeComCPF({}); }

TEST_F(FluxoNotas, AnEmittedNFCeIsCancelledUnderEachSaleMode) { CancelarNFCeEmCadaModo({}); }

TEST_F(FluxoNotas, ACancelledNFCeNeverDeletesAPaymentThatStaysReceived) { CancelarNFCeComPagamentoRecebido({}); }

#ifdef QUARV_TESTE_QT
class FluxoNotasJanela : public FluxoNotas {
protected:
    void SetUp() override {
        FluxoNotas::SetUp();
        pasta = ui::qt::InstallForTest(dialogs, "notas");
        ui::Application().SetClock(std::make_shared<ui::TRealClock>());
    }
    std::string pasta;
};

TEST_F(FluxoNotasJanela, FromTheSaleToPrinting) { GerarImprimirDaVenda({pasta}); }

TEST_F(FluxoNotasJanela, ASymbolicReturnToTheSupplierGetsItsNote) { DevolucaoSimbolica({pasta}); }

TEST_F(FluxoNotasJanela, EmitNFCeWithATypedCPF) { EmitirNFCeComCPF({pasta}); }

TEST_F(FluxoNotasJanela, AnEmittedNFCeIsCancelledUnderEachSaleMode) { CancelarNFCeEmCadaModo({pasta}); }

TEST_F(FluxoNotasJanela, ACancelledNFCeNeverDeletesAPaymentThatStaysReceived) {
    CancelarNFCeComPagamentoRecebido({pasta});
}

TEST_F(FluxoNotasJanela, ANoteOnThreeInstalmentsIsPrintedFromTheRegister) { ImprimirParceladaPeloRegistro({pasta}); }
#endif

}  // namespace
