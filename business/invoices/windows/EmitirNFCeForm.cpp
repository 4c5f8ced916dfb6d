/*
 * Runs the window that issues an NFC-e from a sale. A sale number loads the sale and, when its
 * customer's document is accepted, the recipient's data, which the user may change or look up
 * again by document or CEP. A valid document opens the name and a name opens the address.
 * FAjustando marks changes made by the code, so that handlers do not take them for the user's. The
 * emission generates the note, writes the recipient shown into it, stores and transmits it, and on
 * failure opens the notes window on the same record.
 */
#include "business/invoices/windows/EmitirNFCeForm.h"

#include "business/invoices/NotaFiscalDados.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoNumero.h"
#include "framework/Interfaces.h"
#include "business/sales/filtroPedido.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DadosClientes.h"
#include "registers/EnderecoDados.h"

namespace quarv {

namespace {

// Keeps the digits 0 to 9 only: "01.310-100" gives "01310100". The CEP passes through here on its
// way into the masked box and into the note.
std::string digitos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

}  // namespace

TFormEmitirNFCe::TFormEmitirNFCe(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    // The sales window active at this moment lends its sale number.
    ui::TCustomForm* ativa = ui::Screen().ActiveForm();
    // Null when another kind of window is active; the number then stays for the user to give. It
    // is read before this form can become the active one.
    auto* vendas = dynamic_cast<TFormVendas*>(ativa);
    FDMPessoas = ui::New<TDMClientes>(nullptr, FBancoDados, true);
    montar();
    if (vendas && LerConfiguracaoBool("nfce.obter_numero_pedido_atual", true, true, FBancoDados)) {
        // The sale's number as its record holds it, not as its box shows it.
        int numero = 0;
        // Starts true, so a data set without the LISTA_NOTAFISCAL field counts as a sale with no
        // note yet.
        bool semNota = true;
        if (TDMVendas* dm = vendas->DMVendas(); dm && dm->TabelaPrincipal.Active()) {
            if (db::TField* f = dm->TabelaPrincipal.FindField("NUMERO"); f && !f->IsNull()) numero = f->AsInteger();
            if (db::TField* f = dm->TabelaPrincipal.FindField("LISTA_NOTAFISCAL"))
                semNota = rtl::Trim(f->AsString()).empty();
        }
        // Fills in the number without loading the sale: the emit button stays disabled until
        // CarregarPedido accepts it.
        if (numero > 0 && semNota) framePedido->SetNumero(numero);
    }
}

// The people module was created with a null owner, so nothing else frees it.
TFormEmitirNFCe::~TFormEmitirNFCe() { ui::Free(FDMPessoas); }

// Creates the controls and ties their events. The order matters at the end: LimparCampos touches
// nearly all of them, so it can run only once they exist.
void TFormEmitirNFCe::montar() {
    SetName("FormEmitirNFCe");
    SetCaption("Emitir NFC-e");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(640);
    SetClientHeight(520);
    KeyPreview = true;
    EnterAsTab = true;
    framePedido = ui::Place<TframeFiltroPedido>(this, "framePedido", 8, 24, 172, 22);
    // Going back to the number drops what was loaded and disables the emission, so the data of one
    // sale cannot be issued under the number of another.
    framePedido->EDNumero->OnEnter = [this](ui::TObject*) {
        LimparCampos();
        btnEmitirCupom->SetEnabled(false);
        EnterAsTab = false;   // Enter in the number loads the sale
    };
    framePedido->EDNumero->OnExit = [this](ui::TObject*) { EnterAsTab = true; };
    // Enter is consumed here and loads the sale. When CarregarPedido throws, the line that moves
    // the focus is not reached and the user stays in the number.
    framePedido->EDNumero->OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        k = 0;
        CarregarPedido();
        if (edCPFCNPJ->CanFocus()) edCPFCNPJ->SetFocus();
    };
    framePedido->btnPesqPedido->OnClick = [this](ui::TObject*) {
        framePedido->Pesquisar();
        CarregarPedido();
    };
    // Boxes that only show the sale: read-only, skipped by Tab and painted like the form.
    auto leitura = [this](const char* nome, const char* rotulo, int x, int y, int largura) {
        ui::TEdit* e = TextoNota(*this, this, nome, rotulo, x, y, largura);
        e->SetReadOnly(true);
        e->TabStop = false;
        e->SetColor(ui::clBtnFace);
        return e;
    };
    edData = leitura("edData", "Data", 186, 8, 80);
    edHora = leitura("edHora", "Hora", 274, 8, 50);
    edCodCliente = leitura("edCodCliente", "Cliente", 332, 8, 50);
    edNomeCliente = leitura("edNomeCliente", "", 386, 24, 140);
    edValorTotal = leitura("edValorTotal", "Valor Total", 534, 8, 96);

    edCPFCNPJ = TextoNota(*this, this, "edCPFCNPJ", "CPF/CNPJ do Destinatário", 8, 60, 150);
    // Remembers the document on entry; edCPFCNPJExit compares with it to tell an edit from a mere
    // passage through the box.
    edCPFCNPJ->OnEnter = [this](ui::TObject*) { FCPFCNPJAnterior = edCPFCNPJ->Text(); };
    edCPFCNPJ->OnChange = [this](ui::TObject*) { edCPFCNPJChange(); };
    edCPFCNPJ->OnExit = [this](ui::TObject*) { edCPFCNPJExit(); };
    edCPFCNPJ->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        btnPesqRemtDestn->Click();
    };
    btnPesqRemtDestn = ui::Place<ui::TButton>(this, "btnPesqRemtDestn", 162, 76, 70, 21, "Pesquisar");
    btnPesqRemtDestn->OnClick = [this](ui::TObject*) {
        if (!FDMPessoas->Pesquisar()) return;
        edCPFCNPJ->SetText(FDMPessoas->TabelaPrincipal.FieldByName("CPF_CNPJ")->AsString());
        // Marks the chosen document as already handled, so leaving the box does not look the
        // person up a second time.
        FCPFCNPJAnterior = edCPFCNPJ->Text();
        CarregarDestinatario();
    };
    // The label is placed apart because edCPFCNPJChange greys it together with the box; the box
    // gets no label of its own and goes 16 lower, at 76.
    lbNomeDestinatario = RotuloNota(*this, this, "Nome do Destinatário", 240, 60, 200);
    edNomeDestinatario = TextoNota(*this, this, "edNomeDestinatario", "", 240, 76, 390);
    edNomeDestinatario->OnChange = [this](ui::TObject*) { HabilitarEndereco(); };

    gbEndereco = ui::Place<ui::TGroupBox>(this, "gbEndereco", 8, 104, 624, 160, "Endereço");
    edLogradouro = TextoNota(*this, gbEndereco, "edLogradouro", "Logradouro", 8, 16, 300);
    edNumeroEnderecoDestinatario = TextoNota(*this, gbEndereco, "edNumeroEnderecoDestinatario", "Número", 316, 16, 70);
    edComplemento = TextoNota(*this, gbEndereco, "edComplemento", "Complemento", 394, 16, 220);
    edBairro = TextoNota(*this, gbEndereco, "edBairro", "Bairro", 8, 58, 180);
    edCidade = TextoNota(*this, gbEndereco, "edCidade", "Cidade", 196, 58, 200);
    edUF = TextoNota(*this, gbEndereco, "edUF", "UF", 404, 58, 36);
    RotuloNota(*this, gbEndereco, "CEP", 448, 58, 60);
    edCEP = ui::Place<ui::TMaskEdit>(gbEndereco, this, "edCEP", 448, 74, 80, 21);
    // The final 0 keeps the dot and dash out of the text returned, as in VCL masks, while the
    // length of 10 counts them: 99.999-999.
    edCEP->SetEditMask("99.999-999;0");
    edCEP->SetMaxLength(10);
    edCEP->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F4) return;
        k = 0;
        BuscarEnderecoPorCEP();
    };
    btnBuscarCEP = ui::Place<ui::TButton>(gbEndereco, this, "btnBuscarCEP", 532, 74, 84, 21, "Buscar CEP (F4)");
    btnBuscarCEP->OnClick = [this](ui::TObject*) { BuscarEnderecoPorCEP(); };
    edEmail = TextoNota(*this, gbEndereco, "edEmail", "E-mail", 8, 100, 300);
    edTelefone = TextoNota(*this, gbEndereco, "edTelefone", "Telefone", 316, 100, 150);

    cbPresenca = ListaNota(*this, this, "cbPresenca", "Ind. Presença", {"Presencial", "NFC-e com entrega"}, 8, 270,
                           160);
    cbTipoEmissaoNFe = ListaNota(*this, this, "cbTipoEmissaoNFe", "Tipo Emissão", {"Normal", "Offline"}, 176, 270, 120);
    cbTipoEmissaoNFe->OnChange = [this](ui::TObject*) { cbTipoEmissaoNFeChange(); };
    RotuloNota(*this, this, "Observações", 8, 314, 100);
    mmObservacoes = ui::Place<ui::TMemo>(this, "mmObservacoes", 8, 330, 624, 138);
    MenuObservacoes = new ui::TPopupMenu(this);
    MenuObservacoes->SetName("MenuObservacoes");
    const char* itens[] = {"&Observações", "Obs. &Cupom"};
    // The index is captured by value because each item needs its own: 0 imports OBSERVACOES and 1
    // imports OBS_CUPOM.
    for (int i = 0; i < 2; ++i) {
        auto* it = new ui::TMenuItem(this);
        it->SetCaption(itens[i]);
        it->OnClick = [this, i](ui::TObject*) { ImportarObservacoes(i); };
        MenuObservacoes->Items().Add(it);
    }
    btnObservacoes = ui::Place<ui::TButton>(this, "btnObservacoes", 8, 478, 90, 25, "Importar");
    btnObservacoes->OnClick = [this](ui::TObject*) { MenuObservacoes->Popup(0, 0); };
    btnEmitirCupom = ui::Place<ui::TButton>(this, "btnEmitirCupom", 456, 478, 96, 25, "Emitir NFC-e");
    btnEmitirCupom->OnClick = [this](ui::TObject*) { btnEmitirCupomClick(); };
    BtFechar = ui::Place<ui::TButton>(this, "BtFechar", 556, 478, 76, 25, "&Fechar");
    BtFechar->ModalResult = ui::mrCancel;
    BtFechar->Cancel = true;
    LimparCampos();
    btnEmitirCupom->SetEnabled(false);
    SetActiveControl(framePedido->EDNumero);
}

// Gives other code the same path as typing a number and pressing Enter. An invalid number throws
// from CarregarPedido, with the window already cleared.
void TFormEmitirNFCe::InformarPedido(int Numero) {
    framePedido->SetNumero(Numero);
    CarregarPedido();
    if (edCPFCNPJ->CanFocus()) edCPFCNPJ->SetFocus();
}

void TFormEmitirNFCe::LimparPedido() {
    for (ui::TEdit* e : {edData, edHora, edCodCliente, edNomeCliente, edValorTotal}) e->SetText("");
}

// Returns the recipient, the two lists and the observations to their starting state. The emission
// type comes from the stored setting, not from a fixed item, so an offline contingency already
// declared stays chosen.
void TFormEmitirNFCe::LimparDestinatario() {
    // Raised while the boxes and lists are reset; otherwise setting the emission type could ask
    // for a contingency reason or write the setting again.
    FAjustando = true;
    for (ui::TEdit* e : {edCPFCNPJ, edNomeDestinatario, edLogradouro, edNumeroEnderecoDestinatario, edComplemento,
                         edBairro, edCidade, edUF, edEmail, edTelefone})
        e->SetText("");
    edCEP->SetText("");
    cbPresenca->SetItemIndex(0);
    cbTipoEmissaoNFe->SetItemIndex(LerConfiguracaoBool("nfce.contingencia_offline", false, true, FBancoDados) ? 1 : 0);
    mmObservacoes->SetText("");
    FAjustando = false;
    FCPFCNPJAnterior.clear();
    // Works out again which boxes are enabled, now that the document and the name are empty.
    edCPFCNPJChange();
}

void TFormEmitirNFCe::LimparCampos() {
    LimparPedido();
    LimparDestinatario();
}

// Reads the sale into a local record first and touches the window only after checking it. An
// unknown number and a sale whose TIPO is not "V" get the same refusal.
void TFormEmitirNFCe::CarregarPedido() {
    const int numero = framePedido->GetNumeroValidado();
    struct Linha {
        bool achou = false;
        std::string tipo, data, hora, nome, cpf, cep, logradouro, numeroEnd, complemento, bairro, cidade, uf, obs;
        int cliente = 0;
        rtl::Currency total;
    } l;
    // The joins are inner: a sale whose customer has no address, or an address without a town,
    // returns no row and is refused as an invalid number.
    ConsultarLinhas(
        "select v.TIPO, v.DATA, v.HORA, v.CLIENTE, p.NOME_RAZAOSOCIAL as NOME_CLIENTE, v.TOTALGERAL, p.CPF_CNPJ, "
        "p.EMAIL, p.TELEFONE, e.CEP, e.LOGRADOURO, e.NUMERO as NUMERO_DESTINATARIO, e.COMPLEMENTO, e.BAIRRO, "
        "c.CIDADE, c.UF, v.OBS_CUPOM from VENDAS v inner join PESSOAS p on (p.CODIGO = v.CLIENTE) "
        "inner join ENDERECOS e on (e.ID = p.ENDERECO) inner join CIDADES c on (c.CODIGO = e.CIDADE) "
        "where v.NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
        [&](db::TIBSQL& q) {
            auto s = [&](const char* c) { return q.FieldByName(c)->AsString(); };
            l.achou = true;
            l.tipo = s("TIPO");
            // A null date or time becomes an empty text; formatting it would show the zero date as
            // if it were real.
            l.data = q.FieldByName("DATA")->IsNull() ? "" : rtl::DateToStr(q.FieldByName("DATA")->AsDateTime());
            l.hora = q.FieldByName("HORA")->IsNull() ? ""
                                                     : rtl::FormatDateTime("hh:nn", q.FieldByName("HORA")->AsDateTime());
            l.cliente = q.FieldByName("CLIENTE")->AsInteger();
            l.nome = s("NOME_CLIENTE");
            l.total = q.FieldByName("TOTALGERAL")->AsCurrency();
            l.cpf = s("CPF_CNPJ");
            l.cep = s("CEP");
            l.logradouro = s("LOGRADOURO");
            l.numeroEnd = s("NUMERO_DESTINATARIO");
            l.complemento = s("COMPLEMENTO");
            l.bairro = s("BAIRRO");
            l.cidade = s("CIDADE");
            l.uf = s("UF");
            l.obs = s("OBS_CUPOM");
        },
        FBancoDados);
    // The window is cleared and the button disabled before the throw, so no data of a former sale
    // remains to be issued.
    if (!l.achou || l.tipo != "V") {
        LimparCampos();
        btnEmitirCupom->SetEnabled(false);
        throw rtl::Exception("Nº do pedido inválido!");
    }
    LimparPedido();
    edData->SetText(l.data);
    edHora->SetText(l.hora);
    // Pads the code with zeros to five digits: 42 shows as 00042.
    edCodCliente->SetText(rtl::Format("%5.5d", {l.cliente}));
    edNomeCliente->SetText(l.nome);
    edValorTotal->SetText(rtl::FormatCurr(",0.00", l.total));
    // Must come before the filling below, since it also empties the observations and the document.
    LimparDestinatario();
    btnEmitirCupom->SetEnabled(true);
    // A customer whose document is invalid or refused for an NFC-e is not carried over. The
    // recipient stays blank and the note can still go out, because the emission accepts an empty
    // document.
    if (CPFCNPJValido(rtl::Trim(l.cpf)) && RecusaCNPJAlfanumericoNFCe(l.cpf).empty()) {
        FAjustando = true;
        edCPFCNPJ->SetText(FormatarCPFCNPJ(l.cpf));
        FAjustando = false;
        edCPFCNPJChange();
        // Without this, leaving the box unedited would look the person up again and replace the
        // address just filled in.
        FCPFCNPJAnterior = edCPFCNPJ->Text();
        // The name's own change event is what opens the address box here: edCPFCNPJChange ran
        // above while the name was still empty.
        edNomeDestinatario->SetText(l.nome);
        cbPresenca->SetItemIndex(0);
        edCEP->SetText(digitos(l.cep));
        edLogradouro->SetText(l.logradouro);
        edNumeroEnderecoDestinatario->SetText(l.numeroEnd);
        edComplemento->SetText(l.complemento);
        edBairro->SetText(l.bairro);
        edCidade->SetText(l.cidade);
        edUF->SetText(l.uf);
        if (!rtl::Trim(l.obs).empty()) mmObservacoes->Lines().Add(l.obs);
    }
}

// The first gate: the name can be typed only with a valid document free of letters. The check runs
// at each keystroke and shows no message; refusals are left to edCPFCNPJExit.
void TFormEmitirNFCe::edCPFCNPJChange() {
    const bool valido = CPFCNPJValido(rtl::Trim(edCPFCNPJ->Text())) && !rtl::TemLetraCPFCNPJ(edCPFCNPJ->Text());
    lbNomeDestinatario->SetEnabled(valido);
    edNomeDestinatario->SetEnabled(valido);
    HabilitarEndereco();
}

// The second gate: the address needs the name enabled and not blank. The controls inside the box
// are switched one by one as well, so that they look disabled and not just the frame around them.
void TFormEmitirNFCe::HabilitarEndereco() {
    const bool sim = edNomeDestinatario->Enabled() && !rtl::Trim(edNomeDestinatario->Text()).empty();
    gbEndereco->SetEnabled(sim);
    for (int i = 0; i < gbEndereco->ControlCount(); ++i) gbEndereco->Controls(i)->SetEnabled(sim);
}

void TFormEmitirNFCe::edCPFCNPJExit() {
    // An unchanged document keeps the address as edited by hand, since CarregarDestinatario would
    // overwrite it. The comparison ignores case.
    if (FAjustando || rtl::SameText(edCPFCNPJ->Text(), FCPFCNPJAnterior)) return;
    const std::string t = rtl::Trim(edCPFCNPJ->Text());
    const std::string recusa = RecusaCNPJAlfanumericoNFCe(t);
    // An empty document passes and just clears the recipient. The specific refusal, when there is
    // one, is shown instead of the general message.
    if (!t.empty() && (!CPFCNPJValido(t) || !recusa.empty())) {
        if (edCPFCNPJ->CanFocus()) edCPFCNPJ->SetFocus();
        throw rtl::Exception(recusa.empty() ? "CPF/CNPJ inválido" : recusa);
    }
    // Formatted before the lookup because CarregarDestinatario searches with the text of the box.
    if (!t.empty()) edCPFCNPJ->SetText(FormatarCPFCNPJ(t));
    FCPFCNPJAnterior = edCPFCNPJ->Text();
    CarregarDestinatario();
}

// Fills the recipient from the registered person with this document. The boxes are emptied first,
// so an unregistered document leaves them blank to be typed and not with the data of the person
// before.
void TFormEmitirNFCe::CarregarDestinatario() {
    for (ui::TEdit* e : {edNomeDestinatario, edLogradouro, edNumeroEnderecoDestinatario, edComplemento, edBairro,
                         edCidade, edUF, edEmail, edTelefone})
        e->SetText("");
    edCEP->SetText("");
    const std::string cpf = rtl::Trim(edCPFCNPJ->Text());
    if (cpf.empty()) return;
    // Left joins let a person without an address still bring the name, and among people sharing
    // the document the lowest CODIGO wins.
    ConsultarLinhas(
        "select first 1 p.NOME_RAZAOSOCIAL, e.CEP, e.LOGRADOURO, e.NUMERO, e.COMPLEMENTO, e.BAIRRO, c.CIDADE, c.UF, "
        "p.EMAIL, p.TELEFONE from PESSOAS p left join ENDERECOS e on (e.ID = p.ENDERECO) "
        "left join CIDADES c on (c.CODIGO = e.CIDADE) where p.CPF_CNPJ = :CPF_CNPJ order by p.CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CPF_CNPJ")->SetAsString(cpf); },
        [&](db::TIBSQL& q) {
            // Columns are read by position, so a change in the order of the select list must be
            // repeated in the indexes below.
            auto s = [&](int i) { return q.Fields(i)->AsString(); };
            edNomeDestinatario->SetText(s(0));
            edCEP->SetText(digitos(s(1)));
            edLogradouro->SetText(s(2));
            edNumeroEnderecoDestinatario->SetText(s(3));
            edComplemento->SetText(s(4));
            edBairro->SetText(s(5));
            edCidade->SetText(s(6));
            edUF->SetText(s(7));
            edEmail->SetText(s(8));
            edTelefone->SetText(s(9));
        },
        FBancoDados);
    HabilitarEndereco();
}

void TFormEmitirNFCe::BuscarEnderecoPorCEP() {
    const bool caixaAlta = LerConfiguracaoInt("enderecos.converter_caixa_alta", 1, true, FBancoDados) != 0;
    // "CEP '%s' não encontrado" comes from the lookup with the text typed.
    const TEnderecoCEP e = BuscarEnderecoCEP(edCEP->Text(), caixaAlta, FBancoDados);
    // A CEP of a whole town has no street nor district: what was typed stays.
    if (!rtl::Trim(e.Logradouro).empty()) edLogradouro->SetText(e.Logradouro);
    if (!rtl::Trim(e.Bairro).empty()) edBairro->SetText(e.Bairro);
    // Unlike street and district, town and state are replaced without a test, even when the user
    // had typed others.
    edCidade->SetText(e.Cidade);
    edUF->SetText(e.UF);
}

// Makes the choice of emission type lasting: it is stored as a setting, and LimparDestinatario
// reads it back for the next sale.
void TFormEmitirNFCe::cbTipoEmissaoNFeChange() {
    if (FAjustando) return;
    if (cbTipoEmissaoNFe->ItemIndex() == 1) {
        std::string motivo;
        LerConfiguracao("nfce.motivo_contingencia", "", true, motivo, FBancoDados);
        // The last reason stored is offered as the starting text, so a repeated contingency can be
        // confirmed without typing it again.
        if (!ui::InputQuery("Contingência Off-line", "Informe o motivo da entrada em contingência", motivo)) {
            // Nothing stored: the list goes back to what the setting says.
            FAjustando = true;
            cbTipoEmissaoNFe->SetItemIndex(
                LerConfiguracaoBool("nfce.contingencia_offline", false, true, FBancoDados) ? 1 : 0);
            FAjustando = false;
            return;
        }
        // The reason and the time, taken in the time zone of the company's state, are stored
        // before the flag that turns contingency on. If one of them throws, the flag is not
        // reached.
        GravarConfiguracao("nfce.motivo_contingencia", TipoConfigTexto, rtl::Variant(motivo), FBancoDados);
        GravarConfiguracao("nfce.datahora_contingencia", TipoConfigTexto,
                           rtl::Variant(rtl::DateTimeToStr(AgoraNoFuso(TParametros(FBancoDados).GetUF(), TTimeZoneConf()))), FBancoDados);
        GravarConfiguracao("nfce.contingencia_offline", TipoConfigBooleano, rtl::Variant(1), FBancoDados);
    } else {
        // Only the flag is turned off; the reason and the time of the last contingency stay
        // stored.
        GravarConfiguracao("nfce.contingencia_offline", TipoConfigBooleano, rtl::Variant(0), FBancoDados);
    }
}

// Adds the sale's notes to what the memo already holds, so importing twice repeats them. Without a
// positive number it returns with no message.
void TFormEmitirNFCe::ImportarObservacoes(int Qual) {
    const int numero = framePedido->GetNumeroValidado();
    if (numero <= 0) return;
    ConsultarLinhas(
        Qual == 0 ? "select OBSERVACOES from VENDAS where NUMERO = :NUMERO"
                  : "select OBS_CUPOM from VENDAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
        [&](db::TIBSQL& q) {
            // Splits the stored text so that each of its lines becomes a line of the memo, not one
            // entry with breaks inside.
            rtl::TStringList linhas;
            linhas.SetText(q.Fields(0)->AsString());
            for (int i = 0; i < linhas.Count(); ++i) mmObservacoes->Lines().Add(linhas[i]);
        },
        FBancoDados);
}

// Generates, completes, stores and transmits the note, in that order. Each step needs the one
// before it: the record exists only after the generation, and the transmission is reached only
// after a successful save.
void TFormEmitirNFCe::btnEmitirCupomClick() {
    const std::string modelo = "65";
    std::string serie;
    LerConfiguracao("notafiscal.serie_" + modelo, "1", true, serie, FBancoDados);
    // The local INI file wins over the shared setting, which serves as its default, so one machine
    // can use its own series.
    serie = GetIniFile().ReadString("NotaFiscal", "Serie_" + modelo, serie);
    // The document is checked once more before anything is generated; an empty one is accepted.
    const std::string cpf = rtl::Trim(edCPFCNPJ->Text());
    if (const std::string recusa = RecusaCNPJAlfanumericoNFCe(cpf); !recusa.empty()) throw rtl::Exception(recusa);
    if (!cpf.empty() && !CPFCNPJValido(cpf)) throw rtl::Exception("CPF/CNPJ inválido");
    TDadosAdicionais dados;
    dados.NumeroPedido = true;
    dados.NomeVendedor = true;
    dados.NomeFaturador = LerConfiguracaoBool("nfce.mostrar_nome_faturador", true, true, FBancoDados);
    // The breaks go between the lines and not after the last: "a" and "b" give "a\r\nb".
    for (int i = 0; i < mmObservacoes->Lines().Count(); ++i)
        dados.Observacoes += (i ? "\r\n" : "") + mmObservacoes->Lines()[i];
    TOpcoesNotaFiscal opcoes;
    opcoes.IncluirServicos = LerConfiguracaoBool("cupomfiscal.incluir_servicos", true, true, FBancoDados);
    // Only the second item means delivery; any other index, including none chosen, counts as
    // presence in the shop.
    const int presenca = cbPresenca->ItemIndex() == 1 ? static_cast<int>(pcEntregaDomicilio)
                                                       : static_cast<int>(pcPresencial);
    // Off while the emission runs, so a second click cannot generate another note for the same
    // sale. Fim turns it on again at whatever point the method ends, by return or exception.
    btnEmitirCupom->SetEnabled(false);
    struct Fim {
        TFormEmitirNFCe* f;
        // The focus back in the sale number first (entering it clears the
        // window), then the button enabled again.
        ~Fim() {
            if (f->framePedido->EDNumero->CanFocus()) f->framePedido->EDNumero->SetFocus();
            f->btnEmitirCupom->SetEnabled(true);
        }
    } fim{this};
    // Declared after fim and so destroyed before it: the window is cleared only when this work is
    // over.
    TDMNotaFiscal gerador(nullptr, FBancoDados);
    const int numero = gerador.LerConfiguracaoNumero(modelo, serie, 0);
    const std::vector<std::string> origens = {std::to_string(framePedido->GetNumeroValidado())};
    const rtl::TDateTime emissao = DataHoraServidor(FBancoDados);
    const rtl::TDateTime saida = DataHoraServidor(FBancoDados);
    // From here on the note has its own id, kept in FIdNotaFiscal, and the failures below do not
    // remove it.
    FIdNotaFiscal = gerador.GerarNotaFiscal(modelo, serie, 0, 0, "", origens, numero, 0, 1, presenca, 5, 0, emissao,
                                            saida, dados, opcoes);

    auto* dm = ui::New<TDMNotasFiscais>(nullptr, FBancoDados);
    // Frees the module at each way out below, including the early returns and the exceptions.
    struct Liberar {
        TDMNotasFiscais* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dm};
    // An optional hook, called while the module is new and before it looks for the note; left
    // unset, it is skipped.
    if (AoCriarModuloNotas) AoCriarModuloNotas(*dm);
    if (!dm->Localizar("ID_NOTAFISCAL", std::to_string(FIdNotaFiscal)))
        throw rtl::Exception(rtl::Format("Nota fiscal %d gerada, mas não localizada para a emissão", {FIdNotaFiscal}));
    // The record has to be in edit state before the fields below are written.
    dm->Alterar();
    db::TDataSet& t = dm->TabelaPrincipal;
    db::TField* campoCPF = t.FieldByName("CPFCNPJ_DESTINATARIO");
    {
        // Written as typed: its validation handler stays off meanwhile.
        db::TFieldNotifyEvent validar = std::move(campoCPF->OnValidate);
        campoCPF->OnValidate = nullptr;
        // Puts the handler back when the block ends, even if the assignment throws; a plain line
        // after it would be skipped then.
        struct Religar {
            db::TField* c;
            db::TFieldNotifyEvent& v;
            ~Religar() { c->OnValidate = std::move(v); }
        } religar{campoCPF, validar};
        campoCPF->SetAsString(edCPFCNPJ->Text());
    }
    // The recipient's name and address as shown in the window replace what the generator wrote,
    // since the user may have edited them after the sale was loaded.
    t.FieldByName("NOME_DESTINATARIO")->SetAsString(edNomeDestinatario->Text());
    t.FieldByName("CEP_DESTINATARIO")->SetAsString(digitos(edCEP->Text()));
    t.FieldByName("LOGRADOURO_DESTINATARIO")->SetAsString(edLogradouro->Text());
    t.FieldByName("NUMERO_DESTINATARIO")->SetAsString(edNumeroEnderecoDestinatario->Text());
    t.FieldByName("BAIRRO_DESTINATARIO")->SetAsString(edBairro->Text());
    t.FieldByName("MUNICIPIO_DESTINATARIO")->SetAsString(edCidade->Text());
    t.FieldByName("UF_DESTINATARIO")->SetAsString(edUF->Text());
    // A record that was not stored is not transmitted.
    if (!dm->Gravar()) return;
    // A failed transmission is shown and goes no further as an exception: the note is already
    // stored and can be corrected.
    try {
        dm->EmitirImprimirNFe(false);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        // The register on the same note, to correct and emit it there, for
        // a user the notes' menu item is given to.
        if (!ClasseFormDoMenu("NotasFiscais1")) return;
        // The window works on this same module, so it must be freed before liberar frees dm on the
        // way out.
        auto* f = CreateComDM<TFormNotasFiscais>(nullptr, dm, false);
        f->SetFecharAoGravar(true);
        f->SetModoModal(true);
        f->ShowModal();
        ui::Free(f);
    }
}

}  // namespace quarv
