/*
 * Builds the accounts window in code and keeps its controls in step with the account on screen,
 * while searches, integrations and group access are carried out by TDMContas. montar creates the
 * fields and the related-record frames, and DSLocalDataChange then decides what is shown or
 * enabled whenever the record, its type or its bank changes. Group access is edited in a separate
 * dialog and written back to the module as part of the running edit. Saving a new account has a
 * further step, which offers the account to the payment methods.
 */
#include "business/finance/UnitContas.h"

#include "business/finance/ContasDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"
#include "registers/GruposDados.h"
#include "registers/UnitBancos.h"
#include "registers/UnitDefineGrupos.h"

namespace quarv {

TFormContas::TFormContas(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormContas::TFormContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormContas::montar() {
    SetName("FormContas");
    SetCaption("Contas");
    SetClientWidth(920);
    SetClientHeight(660);
    auto* sb = SBEdicao;
    CampoCadastro(*this, sb, "edCodigo", "Código", "CODIGO", 8, 8, 64)->SetReadOnly(true);
    // The stored letters matter outside this list: DSLocalDataChange compares TIPO with "B" to
    // show the bank box, so a changed letter has to be changed there too.
    CBTipo = CaixaOpcoesCadastro(*this, sb, "CBTipo", "Tipo", "TIPO", {{"Bancária", "B"}, {"Caixa", "C"}, {"Outra", "O"}},
                                 80, 8, 232, 50);
    CBTipo->SetColumns(3);
    cbSituacao = CaixaOpcoesCadastro(*this, sb, "cbSituacao", "Situação", "SITUACAO", {{"Normal", "1"}, {"Inativa", "0"}},
                                     320, 8, 160, 50);
    cbSituacao->SetColumns(2);
    edData = CampoCadastro(*this, sb, "edData", "Data de inclusão / alteração", "DATA", 488, 8, 110);
    CampoCadastro(*this, sb, "edDescricao", "Descrição", "DESCRICAO", 8, 64, 380);
    CampoCadastro(*this, sb, "edSaldoContabil", "Saldo contábil", "SALDO_CONTABIL", 396, 64, 100)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edSaldoConciliado", "Saldo conciliado", "SALDO_CONCILIADO", 504, 64, 100)->SetReadOnly(true);
    RotuloCadastro(*this, sb, "lbObservacoes", "Observações", 634, 8);
    auto* obs = ui::Place<ui::TDBMemo>(sb, this, "edObservacoes", 634, 24, 158, 61);
    obs->SetDataSource(&DSLocal);
    obs->SetDataField("OBSERVACOES");
    RotuloCadastro(*this, sb, "lbPlano", "Plano de contas", 8, 106);
    CampoCadastro(*this, sb, "edClassificacao", "Classificação", "CLASSIFICACAO", 8, 122, 140);
    CampoCadastro(*this, sb, "edGrau", "Grau", "GRAU", 156, 122, 40)->SetReadOnly(true);
    RotuloCadastro(*this, sb, "lbNatureza", "Natureza", 204, 122);
    cbNatureza = ui::Place<ui::TDBValueComboBox>(sb, this, "cbNatureza", 204, 138, 190, 21);
    // Items holds the text and Values the stored code, matched by position, so both must grow
    // together. Position and code are not the same number: "09 - Outras" is at index 5 and stores
    // "9".
    for (auto [texto, valor] : {std::pair{"01 - Contas de ativo", "1"}, {"02 - Contas de passivo", "2"},
                                {"03 - Patrimônio Líquido", "3"}, {"04 - Contas de resultado", "4"},
                                {"05 - Contas de compensação", "5"}, {"09 - Outras", "9"}}) {
        cbNatureza->Items().Add(texto);
        cbNatureza->Values().Add(valor);
    }
    cbNatureza->SetDataSource(&DSLocal);
    cbNatureza->SetDataField("NATUREZA");
    CampoCadastro(*this, sb, "edContaRFB", "Conta relacionada RFB", "CONTA_RELACIONADA_RFB", 402, 122, 140);
    CampoCadastro(*this, sb, "edCodigoContabil", "Código contábil", "CODIGO_CONTABIL", 550, 122, 90);
    FrameOwner = QuadroLabelTop(this, sb, "FrameOwner", 8, 166, 500);
    // The frame is bound to the parent's classification instead of its code. Its related window is
    // this same class, since the parent is an account as well.
    FrameOwner->Inicializar("Conta de nível superior:", &DSLocal, "CLASS_OWNER", "DESCRICAO_OWNER",
                            [this](ui::TObject*) { PesquisarOwner(); },
                            TFormRelacionado(ClasseFormCadastro<TFormContas>()));
    CodigoLargoNomeSomenteLeitura(*FrameOwner, 110);
    gbBancaria = ui::Place<ui::TGroupBox>(sb, this, "gbBancaria", 8, 210, 784, 160, "Bancária");
    CampoCadastro(*this, gbBancaria, "edNumero", "Número", "NUMERO", 8, 16, 90);
    CampoCadastro(*this, gbBancaria, "edNumeroDigito", "Dígito", "NUMERODIGITO", 104, 16, 36);
    CampoCadastro(*this, gbBancaria, "edAgencia", "Agência", "AGENCIA", 148, 16, 70);
    CampoCadastro(*this, gbBancaria, "edAgenciaDigito", "Dígito", "AGENCIADIGITO", 224, 16, 36);
    CampoCadastro(*this, gbBancaria, "edAgenciaContaDigito", "Díg. ag./conta", "AGENCIACONTADIGITO", 268, 16, 80);
    CampoCadastro(*this, gbBancaria, "edCodCedente", "Código do beneficiário", "CODCEDENTE", 356, 16, 130);
    CampoCadastro(*this, gbBancaria, "edCodCedenteDigito", "Dígito", "CODCEDENTEDIGITO", 492, 16, 36);
    CampoCadastro(*this, gbBancaria, "edTelefone", "Telefone", "TELEFONE", 536, 16, 90);
    CampoCadastro(*this, gbBancaria, "edContato", "Contato", "CONTATO", 634, 16, 142);
    FrameBanco = QuadroLabelTop(this, gbBancaria, "FrameBanco", 8, 58, 300);
    // The module is fetched at each click and a missing one makes the search do nothing. The
    // holder and institution frames below follow the same pattern.
    FrameBanco->Inicializar("Banco", &DSLocal, "NUMBANCO", "NOME_BANCO",
                            [this](ui::TObject*) { if (TDMContas* dm = DMContas()) dm->PesquisarBanco(); },
                            ClasseFormBancos());
    FrameTitular = QuadroLabelTop(this, gbBancaria, "FrameTitular", 316, 58, 460);
    FrameTitular->Inicializar("Titular da conta (se diferente da empresa atual)", &DSLocal, "CODIGO_TITULAR",
                              "NOME_TITULAR",
                              [this](ui::TObject*) { if (TDMContas* dm = DMContas()) dm->PesquisarTitular(); },
                              ClasseFormContatos());
    FrameInstituicao = QuadroLabelTop(this, gbBancaria, "FrameInstituicao", 8, 102, 460);
    FrameInstituicao->Inicializar("Instituição financeira", &DSLocal, "CODIGO_INSTITUICAO", "NOME_INSTITUICAO",
                                  [this](ui::TObject*) { if (TDMContas* dm = DMContas()) dm->PesquisarInstituicao(); },
                                  ClasseFormContatos());
    // Creates a button and stores it in the member passed by reference, which DSLocalDataChange
    // later uses for btnPermissoes. The action is copied into the handler because it must outlive
    // montar. With a width of 110, the positions 8, 126 and 244 leave gaps of 8.
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int x, std::function<void()> acao) {
        b = ui::Place<ui::TButton>(sb, this, nome, x, 378, 110, 36, texto);
        b->OnClick = [acao](ui::TObject*) { acao(); };
    };
    botao(btnPermissoes, "btnPermissoes", "Permissões", 8, [this] { btnPermissoesClick(); });
    botao(btnIntegracaoPIX, "btnIntegracaoPIX", "Integração\nPIX", 126, [this] { DMContas()->ConfigurarIntegracaoPIX(); });
    botao(btnIntegracaoBoleto, "btnIntegracaoBoleto", "Integração\nboleto", 244,
          [this] { DMContas()->ConfigurarIntegracaoBoleto(); });
    ColunasCadastro(*GrdDetalhe, {{"CARTEIRA", 60},
                                  {"PADRAO", 86},
                                  {"CONVENIO", 76},
                                  {"PROX_NOSSO_NUMERO", 124},
                                  {"MAX_NOSSO_NUMERO", 124},
                                  {"SALDO", 76},
                                  {"LIMITE", 76},
                                  {"TIPO_DATA_MORA_MULTA", 150}});
    // Columns are found by field name, so their order above can change freely. The balance is
    // shown but cannot be typed. PADRAO gets no list here because its choices depend on the bank
    // and are filled by DSLocalDataChange.
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        if (col->FieldName() == "SALDO") col->ReadOnly = true;
        if (col->FieldName() == "TIPO_DATA_MORA_MULTA") {
            col->PickList.Add("0 - Data base de cálculo");
            col->PickList.Add("1 - Data de início de cobrança");
        }
    }
}

// Lets the user choose which groups may use the account. Each group is one character, so a set of
// groups is a plain string. Nothing happens outside insert or edit mode, because the choice is
// written into the record being edited.
void TFormContas::btnPermissoesClick() {
    TDMContas* dm = DMContas();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    const std::string todos = ListaGrupos(dm->FBancoDados);
    // The dialog starts from the present access: with groups "ABC" of which A and C have access,
    // this becomes "AC".
    std::string selecionados;
    for (char g : todos)
        if (dm->GrupoTemAcesso(g)) selecionados += g;
    auto* dlg = ui::New<TFormDefineGrupos>(this);
    try {
        dlg->Grupos.SetGruposDisponiveis(todos, dm->FBancoDados);
        dlg->Grupos.SetGruposSelecionados(selecionados);
        if (dlg->ShowModal() == ui::mrOk) {
            const std::string escolhidos = dlg->Grupos.GetGruposSelecionados();
            // Writes every group, not just the chosen ones, so that clearing a tick takes the
            // access away. With groups "ABC" and "AB" chosen, A and B get 1 and C gets 0. Closing
            // the dialog any other way skips this and leaves the module as it was.
            for (char g : todos) dm->DefinirAcessoGrupo(g, escolhidos.find(g) != std::string::npos ? 1 : 0);
        }
    } catch (...) {
        // The dialog is freed on the failing path as well as on the normal one, and the error then
        // goes on to the caller.
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

void TFormContas::PesquisarOwner() {
    if (TDMContas* dm = DMContas()) dm->PesquisarContaSuperior();
}

const TTela* ClasseFormContas() { return ClasseFormDoMenu("ContasBancrias1"); }

TDMContas* TFormContas::DMContas() const { return dynamic_cast<TDMContas*>(FDM); }

// Both switches are set before the module is returned, so the base class never receives it with
// other settings.
TDMCadastro* TFormContas::CriarDM() {
    auto* dm = ui::New<TDMContas>(this, nullptr, 0);
    dm->SetMostrarInativos(true);
    dm->SetIncluirSemNumero(true);
    return dm;
}

// DSLocalDataChange disables the type box for the cash account, and a disabled control cannot take
// the focus. The date is the fallback for that case.
void TFormContas::AoEntrarEdicao() {
    if (CBTipo->CanFocus()) CBTipo->SetFocus();
    else if (edData->CanFocus()) edData->SetFocus();
}

void TFormContas::BtGravarClick(ui::TObject* Sender) {
    // Read before saving, because a successful save leaves insert mode and the difference between
    // a new and an edited account would be lost.
    const bool nova = FDM->TabelaPrincipal.State() == db::TDataSetState::dsInsert;
    TFormMCadastro::BtGravarClick(Sender);
    // A table that is not back in browse mode means the save did not complete, and then there is
    // no stored account to offer. Changes to an existing account stop here too.
    if (!nova || FDM->TabelaPrincipal.State() != db::TDataSetState::dsBrowse) return;
    try {
        // The account is already saved when this runs. A failure is therefore shown in its own
        // message and not passed on, so it does not pass for a failed save.
        DMContas()->OferecerContaAsFormas();
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// A null Field means the whole record may have changed, for example after moving to another one,
// and a given Field means a single edit. A null one runs both parts below, NUMBANCO just the first
// and TIPO just the second.
void TFormContas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    TDMContas* dm = DMContas();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    if (!Field || Field->FieldName() == "NUMBANCO") {
        auto padroes = dm->PadroesDoBanco();
        for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i)
            if (GrdDetalhe->Columns()[i]->FieldName() == "PADRAO") {
                // The old entries are removed first, otherwise the choices of the previous bank
                // would pile up in the list.
                GrdDetalhe->Columns()[i]->PickList.Clear();
                GrdDetalhe->Columns()[i]->PickList.AddStrings(*padroes);
            }
    }
    // Edits to other fields, such as the description, end here and leave the enabled and visible
    // states alone.
    if (Field && Field->FieldName() != "TIPO") return;
    const bool vazio = dm->TabelaPrincipal.IsEmpty();
    // The empty test comes first, so CODIGO is not read when there is no record. The cash account
    // then keeps its type and situation fixed, as both boxes are disabled for it.
    const bool caixa = !vazio && dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger() == ContaCaixa;
    CBTipo->SetEnabled(!caixa);
    cbSituacao->SetEnabled(!caixa);
    // The bank box is shown for type "B" and also when the table is empty. Choosing "C" or "O"
    // hides it at once, since a change of TIPO reaches this line.
    gbBancaria->SetVisible(vazio || dm->TabelaPrincipal.FieldByName("TIPO")->AsString() == "B");
    // Two conditions must hold together: a master user and a record in insert or edit mode.
    btnPermissoes->SetEnabled(Usuario.Master && db::InEditModes(dm->TabelaPrincipal.State()));
}

}  // namespace quarv
