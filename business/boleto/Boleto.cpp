/*
 * Builds the window where bank boletos are kept, and connects boleto printing to the documents of
 * an order. The window holds controls and their rules, while searches, online operations and
 * e-mail are passed to the data module, TDMBoleto. Changes in the boleto or its linked receivables
 * come back through the data sources and refresh the account's lists, the amortization total and
 * the buttons. Those events can arrive while the controls are still being created, so the handlers
 * check for that. Printing from the window and from an order both fill a TImpressaoBoletos and
 * hand it to ImprimirBoletos.
 */
#include "business/boleto/Boleto.h"

#include <algorithm>

#include "business/finance/ContasDados.h"
#include "business/finance/UnitContas.h"
#include "business/sales/UnitImprimeComp.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "business/boleto/BoletoDados.h"
#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/GerarBoleto.h"
#include "business/boleto/UnitSEBoleto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"
#include "common/IniComum.h"

namespace quarv {

using cobranca::Controle;

TFormBoleto::TFormBoleto(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormBoleto::TFormBoleto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

TFormBoleto::~TFormBoleto() = default;

// Shared by both constructors. The order of creation matters: edTotalAmortizacao comes after the
// buttons and combo boxes, and the event handlers take its presence as the sign that those can be
// used. A control they touch has to be created before it.
void TFormBoleto::montar() {
    SetName("FormBoleto");
    SetCaption("Boletos bancários");
    SetClientWidth(980);
    SetClientHeight(760);
    RestaurarPosicaoForm(*this);
    // Covers a module handed to the constructor; one made by CriarDM is already in this mode. The
    // pointer may be null, so it is tested.
    if (TDMBoleto* dm = DMBoleto()) dm->SetModoCadastro(true);
    auto* sb = SBEdicao;
    // Returns the edit so that the few fields used later can be kept in members; the others are
    // left to the form.
    auto campo = [&](const char* nome, const char* rotulo, const char* campo, int x, int y, int l, bool leitura = false) {
        ui::TDBEdit* e = CampoCadastro(*this, sb, nome, rotulo, campo, x, y, l);
        if (leitura) e->SetReadOnly(true);
        return e;
    };
    // Line 1: the boleto and its place of payment.
    campo("edID", "ID", "ID", 8, 8, 64, true);
    edLocalPagamento = campo("edLocalPagamento", "Local de pagamento", "LOCAL_PAGAMENTO", 80, 8, 420);
    campo("edDataVencimento", "Vencimento", "DATA_VENCIMENTO", 508, 8, 90);
    RotuloCadastro(*this, sb, "lbSituacao", "Situação", 606, 8);
    cbSituacao = Controle<ui::TDBValueComboBox>(this, sb, "cbSituacao", 606, 24, 160, 21);
    // Items and Values run in parallel: the text at position i is what the user sees, and the
    // number i is what SITUACAO holds. The box is read-only, so it names the situation without
    // letting it be changed here.
    for (int i = 0; i <= 7; ++i) {
        cbSituacao->Items().Add(NomeSituacaoBoletoVinculado(i));
        cbSituacao->Values().Add(std::to_string(i));
    }
    cbSituacao->SetDataSource(&DSLocal);
    cbSituacao->SetDataField("SITUACAO");
    cbSituacao->SetReadOnly(true);
    // Line 2: the document.
    campo("edDataDocumento", "Data do docto.", "DATA_DOCUMENTO", 8, 52, 90);
    campo("edNumeroDocumento", "Número do documento", "NUMERO_DOCUMENTO", 106, 52, 130);
    campo("edEspecieDocumento", "Espécie doc.", "ESPECIE_DOCUMENTO", 244, 52, 80);
    campo("edAceite", "Aceite", "ACEITE", 332, 52, 50);
    campo("edDataProcessamento", "Data processamento", "DATA_PROCESSAMENTO", 390, 52, 120);
    campo("edNossoNumero", "Nosso número", "NOSSO_NUMERO", 518, 52, 120);
    // When the boleto went to its payer by e-mail under the number it has.
    edEmailEnviado = campo("edEmailEnviado", "Enviado por e-mail", "EMAIL_ENVIADO", 646, 52, 130, true);
    // Line 3: the account and its wallet.
    FrameConta = QuadroLabelTop(this, sb, "FrameConta", 8, 96, 340);
    // The callbacks ask for the module at the moment of the search instead of keeping a pointer
    // from construction time.
    FrameConta->Inicializar("Conta", &DSLocal, "CONTA", "NOME_BANCO",
                            [this](ui::TObject*) { if (TDMBoleto* dm = DMBoleto()) dm->PesquisarConta(); },
                            TFormRelacionado(ClasseFormContas()));
    campo("edNumBanco", "Banco", "NUMBANCO", 356, 96, 50, true);
    RotuloCadastro(*this, sb, "lbCarteira", "Carteira", 414, 96);
    // Left without items here: the wallets, like the standards and agreements below, depend on the
    // account and are filled by ContaAlterada.
    cbCarteira = Controle<ui::TDBComboBox>(this, sb, "cbCarteira", 414, 112, 80, 21);
    cbCarteira->SetDataSource(&DSLocal);
    cbCarteira->SetDataField("CARTEIRA");
    RotuloCadastro(*this, sb, "lbPadrao", "Padrão", 502, 96);
    cbPadrao = Controle<ui::TDBValueComboBox>(this, sb, "cbPadrao", 502, 112, 150, 21);
    cbPadrao->SetDataSource(&DSLocal);
    cbPadrao->SetDataField("PADRAO_CARTEIRA");
    RotuloCadastro(*this, sb, "lbConvenio", "Convênio", 660, 96);
    cbConvenio = Controle<ui::TDBComboBox>(this, sb, "cbConvenio", 660, 112, 110, 21);
    cbConvenio->SetDataSource(&DSLocal);
    cbConvenio->SetDataField("CONVENIO");
    // Line 4: the amounts.
    campo("edEspecieMoeda", "Espécie moeda", "ESPECIE_MOEDA", 8, 140, 90);
    campo("edQuantidadeMoeda", "Quant.", "QUANTIDADE_MOEDA", 106, 140, 60);
    campo("edValorMoeda", "x", "VALOR_MOEDA", 174, 140, 60);
    campo("edValorDocumento", "Valor R$", "VALOR_DOCUMENTO", 242, 140, 100);
    campo("edMoraDiaria", "Mora diária R$", "MORA_DIARIA", 350, 140, 90);
    campo("edMultaAtraso", "Multa R$", "MULTA_ATRASO", 448, 140, 90);
    campo("edValorDesconto", "Desconto R$", "VALOR_DESCONTO", 546, 140, 90);
    campo("edDataDesconto", "Desconto até", "DATA_DESCONTO", 644, 140, 90);
    campo("edValorAbatimento", "Abatimento R$", "VALOR_ABATIMENTO", 742, 140, 90);
    // Line 5: the payer.
    FramePagador = QuadroLabelTop(this, sb, "FramePagador", 8, 184, 400);
    FramePagador->Inicializar("Pagador", &DSLocal, "SACADO", "NOME_RAZAOSOCIAL",
                              [this](ui::TObject*) { if (TDMBoleto* dm = DMBoleto()) dm->PesquisarSacado(); },
                              TFormRelacionado(ClasseFormContatos()));
    campo("edCPFCNPJ", "CNPJ/CPF do pagador", "CPF_CNPJ", 416, 184, 140, true);
    // The PIX copy-and-paste code, longer than any line: wrapped, read-only,
    // beside the payer and down to the address.
    RotuloCadastro(*this, sb, "lbQrCodePIX", "QrCode PIX (copia e cola)", 564, 184);
    auto* pix = Controle<ui::TDBMemo>(this, sb, "mmQrCodePIX", 564, 200, 300, 62);
    pix->SetDataSource(&DSLocal);
    pix->SetDataField("QRCODE_PIX");
    pix->SetReadOnly(true);
    pix->WordWrap = true;
    // The payer's address.
    gbEndereco = Controle<ui::TGroupBox>(this, sb, "gbEndereco", 8, 268, 856, 104);
    gbEndereco->SetCaption("Endereço");
    // Coordinates are relative to the group box, not to the form. The fields are read-only because
    // an address is chosen or added through the two buttons, not typed over.
    auto endereco = [&](const char* nome, const char* rotulo, const char* c, int x, int y, int l) {
        ui::TDBEdit* e = CampoCadastro(*this, gbEndereco, nome, rotulo, &DSLocal, c, x, y, l);
        e->SetReadOnly(true);
        return e;
    };
    endereco("edLogradouro", "Logradouro", "LOGRADOURO", 8, 16, 260);
    endereco("edNumeroEndereco", "Número", "NUMERO_ENDERECO", 276, 16, 60);
    endereco("edComplemento", "Complemento", "COMPLEMENTO", 344, 16, 120);
    endereco("edBairro", "Bairro", "BAIRRO", 472, 16, 130);
    endereco("edCidadeEndereco", "Cidade", "CIDADE", 610, 16, 130);
    endereco("edUF", "UF", "UF", 748, 16, 30);
    endereco("edCEP", "CEP", "CEP", 786, 16, 62);
    btnPesquisarEndereco = Controle<ui::TButton>(this, gbEndereco, "btnPesquisarEndereco", 8, 58, 140, 25);
    btnPesquisarEndereco->SetCaption("Pesquisar endereço");
    btnPesquisarEndereco->OnClick = [this](ui::TObject*) { if (TDMBoleto* dm = DMBoleto()) dm->PesquisarEndereco(); };
    btnAdicionarEndereco = Controle<ui::TButton>(this, gbEndereco, "btnAdicionarEndereco", 156, 58, 140, 25);
    btnAdicionarEndereco->SetCaption("Adicionar endereço");
    btnAdicionarEndereco->OnClick = [this](ui::TObject*) { if (TDMBoleto* dm = DMBoleto()) dm->NovoEndereco(); };
    // The instructions and the operations.
    RotuloCadastro(*this, sb, "lbInstrucoes", "Instruções", 8, 376);
    mmInstrucoes = Controle<ui::TDBMemo>(this, sb, "mmInstrucoes", 8, 392, 420, 96);
    mmInstrucoes->SetDataSource(&DSLocal);
    mmInstrucoes->SetDataField("INSTRUCOES");
    // Clicks on these buttons run inside MostrandoErro, so an action can simply throw to stop. The
    // action is moved into the handler, which owns it for as long as the button lives.
    auto botao = [&](const char* nome, const char* texto, int x, int y, int l, std::function<void()> clique) {
        auto* b = Controle<ui::TButton>(this, sb, nome, x, y, l, 25);
        b->SetCaption(texto);
        b->OnClick = [c = std::move(clique)](ui::TObject*) { MostrandoErro(c); };
        return b;
    };
    btnGerarBoletos = botao("btnGerarBoletos", "Gerar boletos", 440, 392, 130, [this] { btnGerarBoletosClick(); });
    btnImprimir = botao("btnImprimir", "Imprimir", 578, 392, 100, [this] { btnImprimirClick(); });
    btnEnviarEmail = botao("btnEnviarEmail", "Enviar boleto por e-mail", 686, 392, 178, [this] { btnEnviarEmailClick(); });
    // This action and the three after it use the module without testing it. They rely on
    // AtualizaBotoes, which enables their buttons only when the module exists and its table is
    // open.
    btnRegistrarOnline = botao("btnRegistrarOnline", "Registrar / atualizar boleto online", 440, 424, 240,
                               [this] { DMBoleto()->EnviarBoletoOnline(); });
    btnConsultarOnline = botao("btnConsultarOnline", "Consultar boleto online", 688, 424, 176,
                               [this] { DMBoleto()->ConsultarBoletoOnline(); });
    btnBaixarOnline = botao("btnBaixarOnline", "Baixar boleto online", 440, 456, 160,
                            [this] { DMBoleto()->BaixarBoletoOnline(); });
    btnCopiarQrCode = botao("btnCopiarQrCode", "Copiar QrCode PIX para a área de transferência", 608, 456, 256,
                            [this] { DMBoleto()->CopiarQrCode(); });
    // The linked receivables under their title, with their total.
    lbTitulosVinculados = RotuloCadastro(*this, sb, "lbTitulosVinculados", "T Í T U L O S   V I N C U L A D O S", 8, 500);
    lbTotalAmortizacao = RotuloCadastro(*this, sb, "lbTotalAmortizacao", "Valor de amortização total:", 560, 500);
    edTotalAmortizacao = Controle<ui::TEdit>(this, sb, "edTotalAmortizacao", 740, 496, 124, 21);
    edTotalAmortizacao->SetReadOnly(true);

    ColunasCadastro(*GrdDetalhe, {{"RECEBER_NUMDOC", 100},
                                  {"DATAEMISSAO", 80},
                                  {"NOTAFISCAL", 70},
                                  {"CLIENTE", 60},
                                  {"NOME_RAZAOSOCIAL", 165},
                                  {"DATAVENCTO", 80},
                                  {"VALOR_TITULO", 90},
                                  {"VALOR_DEVIDO", 90},
                                  {"VALOR", 110}});
    const std::pair<const char*, const char*> titulos[] = {
        {"RECEBER_NUMDOC", "Documento"}, {"DATAEMISSAO", "Emissão"},   {"NOTAFISCAL", "Nota fiscal"},
        {"CLIENTE", "Cliente"},          {"NOME_RAZAOSOCIAL", "Nome"}, {"DATAVENCTO", "Vencimento"},
        {"VALOR_TITULO", "Valor título"}, {"VALOR_DEVIDO", "Valor devido"}, {"VALOR", "Amortização"}};
    // The document number and the amortization can be typed; the remaining columns are for
    // reading. Columns are matched to titles by field name, so reordering either list does no
    // harm.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        c->ReadOnly = c->FieldName() != "RECEBER_NUMDOC" && c->FieldName() != "VALOR";
        for (const auto& [f, t] : titulos)
            if (c->FieldName() == f) c->Title.Caption = t;
    }
    // The handler already on the grid is kept and called for the keys not used here. F5 on the
    // document number opens the search for a receivable; the key is set to 0 and the method
    // returns, so the earlier handler doesn't act on it too.
    auto anterior = GrdDetalhe->OnKeyDown;
    GrdDetalhe->OnKeyDown = [this, anterior](ui::TObject* s, ui::TKey& k, ui::TShiftState sh) {
        if (k == ui::VK_F5 && GrdDetalhe->SelectedField() &&
            GrdDetalhe->SelectedField()->FieldName() == "RECEBER_NUMDOC") {
            k = 0;
            MostrandoErro([this] { DMBoleto()->PesquisarTitulo(); });
            return;
        }
        if (anterior) anterior(s, k, sh);
    };
    // Moving through the linked receivables or changing one refreshes the total, including while
    // the total itself is being summed; AtualizarAmortizacao guards against that.
    DsDetalhe.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarAmortizacao(); };
}

// Null when there is no module yet or when it is of another type, so callers that may run early
// have to test the result.
TDMBoleto* TFormBoleto::DMBoleto() const { return dynamic_cast<TDMBoleto*>(FDM); }

// The form owns the module it creates here, and cadastro mode is set before the module is handed
// back for use.
TDMCadastro* TFormBoleto::CriarDM() {
    auto* dm = ui::New<TDMBoleto>(this);
    dm->SetModoCadastro(true);
    return dm;
}

void TFormBoleto::AoEntrarEdicao() {
    if (edLocalPagamento->CanFocus()) edLocalPagamento->SetFocus();
}

// The inherited rules run first because they decide BtExcluir, which is then narrowed and never
// widened: a boleto that is no longer NaoRegistrado can't be deleted even where the base form
// would allow it.
void TFormBoleto::AtualizaBotoes() {
    TFormMCadastro1xNQUARV::AtualizaBotoes();
    if (!edTotalAmortizacao) return;   // still being built
    TDMBoleto* dm = DMBoleto();
    const bool aberto = dm && dm->TabelaPrincipal.Active();
    // Computed from an open table, so neither flag can be true without a module. Printing,
    // e-mailing, registering and cancelling need a boleto outside edit mode; the online query and
    // the address buttons need edit mode.
    const bool editando = aberto && db::InEditModes(dm->TabelaPrincipal.State());
    const bool comBoleto = aberto && !dm->TabelaPrincipal.IsEmpty();
    BtExcluir->SetEnabled(BtExcluir->Enabled() && dm && dm->NaoRegistrado());
    btnImprimir->SetEnabled(comBoleto && !editando);
    btnEnviarEmail->SetEnabled(comBoleto && !editando);
    btnGerarBoletos->SetEnabled(!editando);
    btnRegistrarOnline->SetEnabled(comBoleto && !editando);
    btnBaixarOnline->SetEnabled(comBoleto && !editando);
    btnConsultarOnline->SetEnabled(editando);
    // Doesn't depend on the edit state, since copying changes nothing; a code made of spaces
    // counts as none.
    btnCopiarQrCode->SetEnabled(comBoleto && !rtl::Trim(dm->TabelaPrincipal.FieldByName("QRCODE_PIX")->AsString()).empty());
    btnPesquisarEndereco->SetEnabled(editando);
    btnAdicionarEndereco->SetEnabled(editando);
}

// A null Field means that the record as a whole may have changed, for instance after moving to
// another one, so everything is refreshed. With a field given, only what depends on it is: a new
// VALOR_DOCUMENTO checks the total again but doesn't reload the account's lists.
void TFormBoleto::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    TDMBoleto* dm = DMBoleto();
    if (!dm || !dm->TabelaPrincipal.Active() || !edTotalAmortizacao) return;
    if (!Field || Field->FieldName() == "CONTA") ContaAlterada();
    if (!Field || Field->FieldName() == "VALOR_DOCUMENTO") AtualizarAmortizacao();
    if (!Field || Field->FieldName() == "SITUACAO" || Field->FieldName() == "QRCODE_PIX") AtualizaBotoes();
}

void TFormBoleto::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    AtualizarAmortizacao();
}

// Runs both when the user changes the account and when another boleto is shown. The lists are
// reloaded in both cases, but fields are written only in edit mode, because merely browsing must
// not alter a record. An empty account is looked up as 0.
void TFormBoleto::ContaAlterada() {
    TDMBoleto* dm = DMBoleto();
    db::TDataSet& t = dm->TabelaPrincipal;
    db::TField* conta = t.FieldByName("CONTA");
    const int codigo = conta->IsNull() ? 0 : conta->AsInteger();
    auto carteiras = CarteirasBancarias(codigo, dm->FBancoDados);
    cbCarteira->Items().Clear();
    cbCarteira->Items().AddStrings(*carteiras);
    db::TField* carteira = t.FieldByName("CARTEIRA");
    // A wallet that the new account doesn't have is cleared, so that the boleto doesn't keep a
    // choice missing from the list.
    if (!carteira->AsString().empty() && carteiras->IndexOf(carteira->AsString()) < 0 && db::InEditModes(t.State()))
        carteira->Clear();
    auto padroes = dm->PadroesDaContaAtual();
    cbPadrao->Items().Clear();
    cbPadrao->Values().Clear();
    // The field stores the position in the list, not the text: choosing the second standard stores
    // 1. The order given by PadroesDaContaAtual is therefore part of the data's meaning.
    for (int i = 0; i < padroes->Count(); ++i) {
        cbPadrao->Items().Add((*padroes)[i]);
        cbPadrao->Values().Add(std::to_string(i));
    }
    cbPadrao->SetDataField("PADRAO_CARTEIRA");   // shown again over the new list
    db::TField* padrao = t.FieldByName("PADRAO_CARTEIRA");
    // An empty standard starts as the first of the list, position 0. Without any standards the
    // field stays null, since 0 would point at nothing.
    if (padrao->IsNull() && db::InEditModes(t.State()) && padroes->Count() > 0) padrao->SetAsInteger(0);
    auto convenios = ConveniosBancarios(codigo, dm->FBancoDados);
    cbConvenio->Items().Clear();
    cbConvenio->Items().AddStrings(*convenios);
}

// Shows the sum of the linked receivables and turns it red when it differs from the boleto's
// amount. It does nothing before the controls exist or while the table is closed.
void TFormBoleto::AtualizarAmortizacao() {
    TDMBoleto* dm = DMBoleto();
    if (!dm || !dm->TabelaPrincipal.Active() || !edTotalAmortizacao || FSomandoAmortizacao) return;
    // Summing walks the lines, which tells the grid again.
    FSomandoAmortizacao = true;
    rtl::Currency total;
    try {
        total = dm->TotalAmortizacao();
    } catch (...) {
        FSomandoAmortizacao = false;
        throw;
    }
    FSomandoAmortizacao = false;
    edTotalAmortizacao->SetText(rtl::FormatCurr(",0.00", total));
    // Compared as the screen shows them: to the cent.
    const bool confere = dm->TabelaPrincipal.IsEmpty() ||
                         rtl::FormatCurr(",0.00", total) ==
                             rtl::FormatCurr(",0.00", dm->TabelaPrincipal.FieldByName("VALOR_DOCUMENTO")->AsCurrency());
    ui::TFont fonte = edTotalAmortizacao->Font();
    fonte.Color = confere ? ui::clWindowText : ui::clRed;
    edTotalAmortizacao->SetFont(fonte);
}

// When the generating window returns false, the boletos on screen are left as they were. Otherwise
// the range just generated, from Primeiro to Ultimo, is opened under the account, wallet, standard
// and agreement it was made with.
void TFormBoleto::btnGerarBoletosClick() {
    TBoletosGerados g;
    if (!MostrarGerarBoleto(g)) return;
    DMBoleto()->AbrirBoletosGerados({g.Conta, g.Carteira, g.Padrao, g.Convenio}, g.Primeiro, g.Ultimo);
}

// Prints the current boleto by selecting it through its own number, account, wallet, standard and
// agreement, with the saved print settings and a preview.
void TFormBoleto::btnImprimirClick() {
    TDMBoleto* dm = DMBoleto();
    if (!dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
    const rtl::TIniFile usuario(ArquivoIniUsuario());
    const TIniComum maquina;
    // The user's own setting wins, then the machine's, then 0. The machine's value is passed as
    // the default of the user's read, so a key missing from one file falls through to the next.
    auto inteiro = [&](const char* chave) {
        return usuario.ReadInteger("Boleto", chave, maquina.ReadInteger("Boleto", chave, 0));
    };
    auto f = [&](const char* n) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(n); };
    TImpressaoBoletos p;
    p.Formulario = inteiro("Formulario");
    p.Modelo = inteiro("Modelo");
    p.Layout = usuario.ReadString("Boleto", "Layout", maquina.ReadString("Boleto", "Layout", ""));
    p.Ordenacao = usuario.ReadInteger("Boleto", "Ordenacao", 0);
    p.Mensagem = MensagemBoletoPadrao();
    p.Visualizar = true;
    // An unsaved boleto matches no stored one: "Nenhum registro selecionado".
    const int64_t nosso = f("NOSSO_NUMERO").IsNull() || dm->TabelaPrincipal.State() == db::TDataSetState::dsInsert
                              ? -1
                              : f("NOSSO_NUMERO").AsLargeInt();
    // The same number at both ends narrows the range to this boleto; with 1234 it runs from 1234
    // to 1234.
    p.NossoNumeroDe = nosso;
    p.NossoNumeroAte = nosso;
    p.Convenio = f("CONVENIO").AsString();
    // Null becomes -1 and not 0, because 0 is a real choice here: the first standard in the list.
    p.Padrao = f("PADRAO_CARTEIRA").IsNull() ? -1 : f("PADRAO_CARTEIRA").AsInteger();
    p.Carteira = f("CARTEIRA").AsString();
    p.Conta = f("CONTA").IsNull() ? -1 : f("CONTA").AsInteger();
    ImprimirBoletos(p, dm->FBancoDados);
}

// The text box opens with the payer's addresses, and the same string brings back what the user
// left in it. Cancelling returns false and nothing is sent.
void TFormBoleto::btnEnviarEmailClick() {
    TDMBoleto* dm = DMBoleto();
    if (!dm->TabelaPrincipal.Active() || dm->TabelaPrincipal.IsEmpty()) return;
    std::string enderecos = dm->EmailsDoPagador(dm->TabelaPrincipal.FieldByName("SACADO")->AsInteger());
    if (!ui::InputQuery("Enviar boleto por e-mail", "Informe os e-mails dos destinatários separados por ;", enderecos))
        return;
    dm->EnviarPorEmail(enderecos);
}

// The inherited method has to run first, because FImprimir is tested right after it and a false
// value ends the printing here.
void TBoleto::Imprimir(int Numero, bool Visualizar) {
    TDocumento::Imprimir(Numero, Visualizar);
    if (!FImprimir) return;
    const TConfigBoleto c = LerConfigBoleto();
    TImpressaoBoletos p;
    p.Formulario = c.Formulario;
    p.Ordenacao = c.Ordenacao;
    p.Modelo = c.Modelo;
    p.Layout = c.Layout;
    p.Mensagem = MensagemBoletoPadrao();
    // The selection is by order number, with no number range or account. ErroSeVazio is turned off
    // so that an order without boletos doesn't stop the printing with an error.
    p.Pedido = Numero;
    p.ErroSeVazio = false;
    p.Visualizar = Visualizar;
    ImprimirBoletos(p);
}

// Links the screen to the menu item "Boletos1" and registers a factory for the boleto document.
// The factory makes a new TBoleto at each call and passes its ownership to the caller through the
// base type's pointer.
void RegistrarTelaBoleto() {
    RegistrarTela<TFormBoleto>("Boletos1");
    RegistrarDocumentoBoleto([] {
        auto d = std::make_unique<TBoleto>();
        return std::unique_ptr<TDocumento>(std::move(d));
    });
}

}  // namespace quarv
