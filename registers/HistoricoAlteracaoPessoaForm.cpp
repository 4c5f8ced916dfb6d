/*
 * Shows the recorded changes of a person's basic data, read-only: a grid lists the rows and the
 * boxes below it show the current one. Most boxes are bound to a field, but the two type boxes
 * show a text worked out from a code, so a data link refills them when the history opens, changes
 * or scrolls. SetDataSets attaches that link and the destructor detaches it; the datasets
 * themselves belong to the caller.
 */
#include "registers/HistoricoAlteracaoPessoaForm.h"

#include "framework/ControlesCadastro.h"
#include "framework/LayoutForm.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

std::string TextoTipoPessoaHistorico(const std::string& Tipo) {
    if (Tipo == "M") return "Masculino";
    if (Tipo == "F") return "Feminino";
    if (Tipo == "J") return "Jurídica";
    // An unknown code is shown as it is, so it stays visible.
    return Tipo;
}

std::string TextoTipoIEHistorico(int Tipo) {
    switch (Tipo) {
        case 1: return "1 - Contribuinte ICMS";
        case 2: return "2 - Contribuinte isento";
        case 9: return "9 - Não-Contribuinte";
        // An unlisted number is shown bare: 5 gives "5".
        default: return std::to_string(Tipo);
    }
}

// Widens the columns each time the history query becomes browsable.
struct TFormHistoricoAlteracaoPessoa::TLigacao : db::TDataLink {
    explicit TLigacao(TFormHistoricoAlteracaoPessoa& f) : form(f) {}
    void ActiveChanged() override {
        form.AjustarColunas();
        form.MostrarTipos();
    }
    // The widths are not fitted again here, since doing so on each change or scroll would undo the
    // columns the user has resized.
    void DataSetChanged() override { form.MostrarTipos(); }
    void DataSetScrolled() override { form.MostrarTipos(); }
    TFormHistoricoAlteracaoPessoa& form;
};

// The link only stores the reference to the form at this point. It must not be attached to a
// dataset before the body has run, because MostrarTipos uses the two type boxes without testing
// for null.
TFormHistoricoAlteracaoPessoa::TFormHistoricoAlteracaoPessoa(ui::TComponent* AOwner)
    : ui::TForm(AOwner), FLigacao(std::make_unique<TLigacao>(*this)) {
    SetName("FormHistoricoAlteracaoPessoa");
    SetCaption("Histórico de alterações - dados básicos");
    SetClientWidth(792);
    SetClientHeight(530);
    dsHistorico.AutoEdit = false;
    dsPessoa.AutoEdit = false;
    grdHistoricoAlteracaoPessoa = ui::Place<ui::TDBGrid>(this, this, "grdHistoricoAlteracaoPessoa", 8, 8, 776, 250);
    grdHistoricoAlteracaoPessoa->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines |
                                            ui::dgRowLines | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    grdHistoricoAlteracaoPessoa->SetReadOnly(true);
    grdHistoricoAlteracaoPessoa->SetDataSource(&dsHistorico);
    for (const char* c : {"DATA_HORA", "SITUACAO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA", "CPF_CNPJ",
                          "RG_IE", "TIPO_IE", "DOC_ESTRANGEIRO", "IE_PRODUTOR", "LOGRADOURO", "NUMERO", "COMPLEMENTO",
                          "BAIRRO", "CEP", "CIDADE", "UF", "TELEFONE", "FAX", "EMAIL", "CELULAR", "CONTATO", "IM",
                          "ESTADO_CIVIL", "DATA_NASCIMENTO"})
        grdHistoricoAlteracaoPessoa->Columns().Add()->SetFieldName(c);
    caixa("CODIGO", "Código", 8, 266, 70);
    caixa("NOME_RAZAOSOCIAL", "Nome / Razão Social", 86, 266, 360);
    caixa("APELIDO_FANTASIA", "Apelido / Fantasia", 454, 266, 330);
    caixa("CPF_CNPJ", "CPF / CNPJ", 8, 308, 140);
    caixa("RG_IE", "RG / IE", 156, 308, 140);
    caixa("DOC_ESTRANGEIRO", "Documento estrangeiro", 304, 308, 140);
    caixa("IE_PRODUTOR", "IE de produtor", 452, 308, 140);
    caixa("LOGRADOURO", "Logradouro", 8, 350, 360);
    caixa("NUMERO", "Número", 376, 350, 70);
    caixa("COMPLEMENTO", "Complemento", 454, 350, 330);
    caixa("BAIRRO", "Bairro", 8, 392, 200);
    caixa("CEP", "CEP", 216, 392, 90);
    caixa("CIDADE", "Cidade", 314, 392, 250);
    caixa("UF", "UF", 572, 392, 40);
    caixa("TELEFONE", "Telefone", 8, 434, 130);
    caixa("CELULAR", "Celular", 146, 434, 130);
    caixa("EMAIL", "E-mail", 284, 434, 300);
    caixa("CONTATO", "Contato", 592, 434, 192);
    caixa("ESTADO_CIVIL", "Estado civil", 156, 476, 120);
    caixa("DATA_NASCIMENTO", "Data de nascimento", 284, 476, 120);
    caixa("DATA_HORA", "Data e hora", 8, 476, 140);
    edTipoPessoa = caixaTexto("edTipoPessoa", "Tipo de pessoa", 600, 308, 184);
    edTipoIE = caixaTexto("edTipoIE", "Tipo de IE", 412, 476, 180);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 709, 497, 75, 25, "&Fechar");
    btnFechar->ModalResult = ui::mrOk;
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    // Reads back the layout that OnClose saves.
    OnCreate = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
}

TFormHistoricoAlteracaoPessoa::~TFormHistoricoAlteracaoPessoa() {
    // The link is destroyed with the form, while the dataset may live on and would otherwise
    // notify an object that is gone.
    if (dsHistorico.DataSet()) dsHistorico.DataSet()->RemoveLink(FLigacao.get());
}

// The field name also gives the control names: CEP makes lblCEP and edCEP. The label sits at y and
// the box 16 below it.
ui::TDBEdit* TFormHistoricoAlteracaoPessoa::caixa(const char* campo, const char* rotulo, int x, int y, int largura) {
    RotuloCadastro(*this, this, std::string("lbl") + campo, rotulo, x, y);
    auto* e = ui::Place<ui::TDBEdit>(this, this, std::string("ed") + campo, x, y + 16, largura, 21);
    e->SetReadOnly(true);
    e->SetDataSource(&dsHistorico);
    e->SetDataField(campo);
    return e;
}

ui::TEdit* TFormHistoricoAlteracaoPessoa::caixaTexto(const char* nome, const char* rotulo, int x, int y, int largura) {
    // Skips the two-letter prefix, so edTipoIE gets the label lblTipoIE; a name passed here must
    // begin with "ed".
    RotuloCadastro(*this, this, std::string("lbl") + (nome + 2), rotulo, x, y);
    auto* e = ui::Place<ui::TEdit>(this, this, nome, x, y + 16, largura, 21);
    e->SetReadOnly(true);
    return e;
}

void TFormHistoricoAlteracaoPessoa::MostrarTipos() {
    db::TDataSet* d = dsHistorico.DataSet();
    // With no dataset, a closed one or an empty one, both boxes are cleared, so no text of an
    // earlier row remains.
    const bool linha = d && d->Active() && !d->IsEmpty();
    db::TField* pessoa = linha ? d->FindField("TIPO_PESSOA") : nullptr;
    db::TField* ie = linha ? d->FindField("TIPO_IE") : nullptr;
    edTipoPessoa->SetText(pessoa ? TextoTipoPessoaHistorico(pessoa->AsString()) : std::string());
    // A null type leaves the box blank; converted to a number it could show up as "0".
    edTipoIE->SetText(ie && !ie->IsNull() ? TextoTipoIEHistorico(ie->AsInteger()) : std::string());
}

void TFormHistoricoAlteracaoPessoa::SetDataSets(db::TDataSet* Historico, db::TDataSet* Pessoa) {
    // The link must leave the old dataset before dsHistorico is pointed at the new one, as the old
    // one is reachable only through it. Either argument may be null.
    if (dsHistorico.DataSet()) dsHistorico.DataSet()->RemoveLink(FLigacao.get());
    dsHistorico.SetDataSet(Historico);
    dsPessoa.SetDataSet(Pessoa);
    if (Historico) Historico->AddLink(FLigacao.get());
    // Called directly because the dataset may already be open, in which case no later opening
    // would bring the columns and boxes up to date.
    AjustarColunas();
    MostrarTipos();
}

void TFormHistoricoAlteracaoPessoa::AjustarColunas() {
    if (dsHistorico.DataSet() && dsHistorico.DataSet()->Active()) AjustarLarguraColunas(*grdHistoricoAlteracaoPessoa);
}

}  // namespace quarv
