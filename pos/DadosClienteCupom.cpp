/*
 * Shows a dialog for the consumer data of a receipt, working on a struct that the caller owns.
 * FormShow copies the struct into the boxes and OK copies the boxes back, so closing in another
 * way leaves the struct as it was. The carrier takes a different path: its two edits are bound to
 * venda_.cdsVenda, so a tick on "A entregar" or a carrier search changes the sale's record at
 * once, before OK. The two check boxes exclude each other through their click handlers.
 */
#include "pos/DadosClienteCupom.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"
#include "pos/DMVenda.h"

namespace quarv::pdv {

namespace {
// The edit starts 16 pixels below the top of its label. For y = 8 it runs from 24 to 45, which
// clears the next row at 52.
ui::TEdit* CampoConsumidor(ui::TForm* f, const char* nome, const char* rotulo, int x, int y, int w) {
    CriarControle<ui::TLabel>(f, f, (std::string("lbl") + nome).c_str(), x, y, w, 13, rotulo);
    return CriarControle<ui::TEdit>(f, f, nome, x, y + 16, w, 21);
}
}  // namespace

TFDadosClienteCupom::TFDadosClienteCupom(ui::TComponent* owner, TDadosClienteCupom& dados, TDMVenda& venda)
    : ui::TForm(owner), dados_(dados), venda_(venda) {
    SetName("FDadosClienteCupom");
    SetCaption("Dados do Cliente");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientWidth(520);
    SetClientHeight(300);
    // The form must see keys before the focused control does, or the Enter handling below would
    // not run.
    KeyPreview = true;
    edNome = CampoConsumidor(this, "edNome", "Nome:", 8, 8, 360);
    edCPFCNPJ = CampoConsumidor(this, "edCPFCNPJ", "CPF/CNPJ:", 376, 8, 136);
    edIE = CampoConsumidor(this, "edIE", "IE:", 8, 52, 160);
    edLogradouro = CampoConsumidor(this, "edLogradouro", "Endereço:", 176, 52, 260);
    edNumero = CampoConsumidor(this, "edNumero", "Número:", 444, 52, 68);
    edComplemento = CampoConsumidor(this, "edComplemento", "Complemento:", 8, 96, 200);
    edBairro = CampoConsumidor(this, "edBairro", "Bairro:", 216, 96, 200);
    edCEP = CampoConsumidor(this, "edCEP", "CEP:", 424, 96, 88);
    edCidade = CampoConsumidor(this, "edCidade", "Cidade:", 8, 140, 300);
    edUF = CampoConsumidor(this, "edUF", "UF:", 316, 140, 40);
    chkAEntregar = CriarControle<ui::TCheckBox>(this, this, "chkAEntregar", 8, 190, 120, 17, "A entregar");
    chkAguardarRetirada =
        CriarControle<ui::TCheckBox>(this, this, "chkAguardarRetirada", 136, 190, 160, 17, "Aguardar retirada");
    CriarControle<ui::TLabel>(this, this, "lblTransportador", 8, 216, 120, 13, "Transportador:");
    // The source points at the data set inside venda_ and the edits hold a plain pointer to the
    // source, so venda_ has to outlive this form.
    dsVenda = std::make_unique<db::TDataSource>();
    dsVenda->SetDataSet(&venda_.cdsVenda);
    edTransportador = CriarControle<ui::TDBEdit>(this, this, "edTransportador", 8, 232, 70, 21);
    edTransportador->SetDataSource(dsVenda.get());
    edTransportador->SetDataField("TRANSPORTADOR");
    edNomeTransportador = CriarControle<ui::TDBEdit>(this, this, "edNomeTransportador", 82, 232, 330, 21);
    edNomeTransportador->SetDataSource(dsVenda.get());
    edNomeTransportador->SetDataField("NOME_TRANSPORTADOR");
    btnPesquisarTransportador = CriarControle<ui::TButton>(this, this, "btnPesquisarTransportador", 416, 231, 24, 23, "...");
    btnOK = CriarControle<ui::TButton>(this, this, "btnOK", 356, 268, 75, 25, "OK");
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 437, 268, 75, 25, "Cancelar");
    // Cancel needs no handler: its ModalResult ends the dialog, and the Cancel flag ties it to
    // Esc. btnOK gets no ModalResult, because OK() must copy the fields first.
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    btnOK->OnClick = [this](ui::TObject*) { OK(); };
    edCPFCNPJ->OnExit = [this](ui::TObject*) { SaidaCPFCNPJ(); };
    chkAEntregar->OnClick = [this](ui::TObject*) { AEntregarClick(); };
    chkAguardarRetirada->OnClick = [this](ui::TObject*) { AguardarRetiradaClick(); };
    btnPesquisarTransportador->OnClick = [this](ui::TObject*) { PesquisarTransportador(); };
    // Enter moves the focus on as Tab would, and zeroing the key keeps it from the edit. The two
    // buttons are left out so that the key stays theirs.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == U'\r' && ActiveControl() != btnOK && ActiveControl() != btnCancelar) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFDadosClienteCupom::~TFDadosClienteCupom() = default;

// The enabled state is set here as well, so it does not depend on SetChecked having run a click
// handler. It follows the box and not dados_, since ticking "Aguardar retirada" may just have
// unticked "A entregar".
void TFDadosClienteCupom::FormShow() {
    RestaurarPosicaoForm(*this);
    edNome->SetText(dados_.Nome);
    edCPFCNPJ->SetText(dados_.CPFCNPJ);
    edIE->SetText(dados_.IE);
    edLogradouro->SetText(dados_.Logradouro);
    edNumero->SetText(dados_.Numero);
    edComplemento->SetText(dados_.Complemento);
    edBairro->SetText(dados_.Bairro);
    edCEP->SetText(dados_.CEP);
    edCidade->SetText(dados_.Cidade);
    edUF->SetText(dados_.UF);
    chkAEntregar->SetChecked(dados_.AEntregar);
    chkAguardarRetirada->SetChecked(dados_.AguardarRetirada);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edTransportador, edNomeTransportador,
                                                                btnPesquisarTransportador})
        c->SetEnabled(chkAEntregar->Checked());
}

// The refusal is tested before general validity so that its own message is shown. Only a valid
// number is rewritten in the box; after either message the text stays as typed.
void TFDadosClienteCupom::SaidaCPFCNPJ() {
    const std::string texto = rtl::Trim(edCPFCNPJ->Text());
    const std::string recusa = RecusaCNPJAlfanumericoNFCe(texto);
    if (!recusa.empty()) ui::MessageDlg(recusa, ui::mtError, ui::mbOK);
    else if (CPFCNPJValido(texto)) edCPFCNPJ->SetText(FormatarCPFCNPJ(texto));
    else ui::MessageDlg("CPF/CNPJ inválido", ui::mtError, ui::mbOK);
}

// A default carrier fills a gap but never replaces a choice. With a default of 7, an empty
// TRANSPORTADOR becomes 7 and an existing 3 stays 3; with a default of 0 it stays null.
void TFDadosClienteCupom::AEntregarClick() {
    db::TDataSet& v = venda_.cdsVenda;
    // Edit is called only when the record is not already being edited or inserted, and only just
    // before a real change.
    auto editar = [&v] {
        if (!db::InEditModes(v.State())) v.Edit();
    };
    if (chkAEntregar->Checked()) {
        chkAguardarRetirada->SetChecked(false);
        // If the parameter cannot be read, padrao stays 0, which counts as no default, and the
        // tick still takes effect.
        int padrao = 0;
        try {
            padrao = Parametros().GetTransportadorPadraoVenda();
        } catch (const rtl::Exception&) {
        }
        if (v.FieldByName("TRANSPORTADOR")->IsNull() && padrao > 0) {
            editar();
            v.FieldByName("TRANSPORTADOR")->SetAsInteger(padrao);
        }
    } else if (!v.FieldByName("TRANSPORTADOR")->IsNull()) {
        editar();
        v.FieldByName("TRANSPORTADOR")->Clear();
    }
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edTransportador, edNomeTransportador,
                                                                btnPesquisarTransportador})
        c->SetEnabled(chkAEntregar->Checked());
}

// Ticking this box takes the tick off the other one. Unticking it does nothing, which also ends
// the chain when AEntregarClick is the one that cleared it.
void TFDadosClienteCupom::AguardarRetiradaClick() {
    // Unticking "A entregar" runs its click (the carrier is cleared).
    if (chkAguardarRetirada->Checked() && chkAEntregar->Checked()) chkAEntregar->SetChecked(false);
}

void TFDadosClienteCupom::PesquisarTransportador() {
    // Every carrier whose person is active.
    db::TDataSet& q = venda_.AbrirPesquisaTransportadores();
    const bool ok = venda_.Pesquisa("Pesquisar Transportador", q) && !q.IsEmpty();
    // The code is read before the query closes, because its fields hold no row afterwards.
    const int codigo = ok ? q.FieldByName("CODIGO")->AsInteger() : 0;
    q.Close();
    if (!ok) return;
    db::TDataSet& v = venda_.cdsVenda;
    // Edit mode starts only once a carrier was picked, so an abandoned search leaves the sale's
    // record alone. The change is not posted here.
    if (!db::InEditModes(v.State())) v.Edit();
    v.FieldByName("TRANSPORTADOR")->SetAsInteger(codigo);
}

// The boxes are copied as they stand, including the CPF/CNPJ as SaidaCPFCNPJ left it. The modal
// result comes last, so the caller sees mrOk only with the struct filled. The carrier is not
// copied, as it already sits in the sale's record.
void TFDadosClienteCupom::OK() {
    dados_.Nome = edNome->Text();
    dados_.CPFCNPJ = edCPFCNPJ->Text();
    dados_.IE = edIE->Text();
    dados_.Logradouro = edLogradouro->Text();
    dados_.Numero = edNumero->Text();
    dados_.Complemento = edComplemento->Text();
    dados_.Bairro = edBairro->Text();
    dados_.CEP = edCEP->Text();
    dados_.Cidade = edCidade->Text();
    dados_.UF = edUF->Text();
    dados_.AEntregar = chkAEntregar->Checked();
    dados_.AguardarRetirada = chkAguardarRetirada->Checked();
    SetModalResult(ui::mrOk);
}

}  // namespace quarv::pdv
