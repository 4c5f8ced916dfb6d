#include "business/finance/UnitContas.h"

#include "business/finance/ContasDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "registers/GruposDados.h"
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
    SetClientHeight(580);
    auto* sb = SBEdicao;
    CampoCadastro(*this, sb, "edCodigo", "Código", "CODIGO", 8, 8, 64)->SetReadOnly(true);
    CBTipo = CaixaOpcoesCadastro(*this, sb, "CBTipo", "Tipo", "TIPO", {{"Bancária", "B"}, {"Caixa", "C"}, {"Outra", "O"}},
                                 80, 8, 232, 50);
    CBTipo->SetColumns(3);
    cbSituacao = CaixaOpcoesCadastro(*this, sb, "cbSituacao", "Situação", "SITUACAO", {{"Normal", "1"}, {"Inativa", "0"}},
                                     320, 8, 160, 50);
    cbSituacao->SetColumns(2);
    CampoCadastro(*this, sb, "edData", "Data de inclusão / alteração", "DATA", 488, 8, 110);
    CampoCadastro(*this, sb, "edDescricao", "Descrição", "DESCRICAO", 8, 64, 380);
    CampoCadastro(*this, sb, "edSaldoContabil", "Saldo contábil", "SALDO_CONTABIL", 396, 64, 100)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edSaldoConciliado", "Saldo conciliado", "SALDO_CONCILIADO", 504, 64, 100)->SetReadOnly(true);
    RotuloCadastro(*this, sb, "lbPlano", "Plano de contas", 8, 108);
    CampoCadastro(*this, sb, "edClassificacao", "Classificação", "CLASSIFICACAO", 8, 124, 140);
    CampoCadastro(*this, sb, "edGrau", "Grau", "GRAU", 156, 124, 40)->SetReadOnly(true);
    CampoCadastro(*this, sb, "edNatureza", "Natureza", "NATUREZA", 204, 124, 60);
    CampoCadastro(*this, sb, "edContaRFB", "Conta relacionada RFB", "CONTA_RELACIONADA_RFB", 272, 124, 140);
    CampoCadastro(*this, sb, "edCodigoContabil", "Código contábil", "CODIGO_CONTABIL", 420, 124, 90);
    CampoCadastro(*this, sb, "edOwner", "Conta de nível superior:", "CODIGO_OWNER", 518, 124, 60);
    CampoCadastro(*this, sb, "edClassOwner", "Classificação superior", "CLASS_OWNER", 652, 124, 140);
    gbBancaria = new ui::TGroupBox(this);
    gbBancaria->SetName("gbBancaria");
    gbBancaria->SetParent(sb);
    gbBancaria->SetBounds(8, 168, 784, 122);
    gbBancaria->SetCaption("Bancária");
    CampoCadastro(*this, gbBancaria, "edNumero", "Número", "NUMERO", 8, 16, 90);
    CampoCadastro(*this, gbBancaria, "edNumeroDigito", "Dígito", "NUMERODIGITO", 104, 16, 30);
    CampoCadastro(*this, gbBancaria, "edAgencia", "Agência", "AGENCIA", 140, 16, 70);
    CampoCadastro(*this, gbBancaria, "edAgenciaDigito", "Dígito", "AGENCIADIGITO", 216, 16, 30);
    CampoCadastro(*this, gbBancaria, "edCodCedente", "Código do beneficiário", "CODCEDENTE", 252, 16, 120);
    CampoCadastro(*this, gbBancaria, "edTelefone", "Telefone", "TELEFONE", 380, 16, 100);
    CampoCadastro(*this, gbBancaria, "edContato", "Contato", "CONTATO", 488, 16, 160);
    CampoCadastro(*this, gbBancaria, "edInstituicao", "Instituição financeira", "CODIGO_INSTITUICAO", 656, 16, 60);
    CampoCadastro(*this, gbBancaria, "edBanco", "Banco", "NUMBANCO", 8, 60, 50);
    CampoCadastro(*this, gbBancaria, "edNomeBanco", "Nome do banco", "NOME_BANCO", 64, 60, 240);
    CampoCadastro(*this, gbBancaria, "edTitular", "Titular da conta (se diferente da empresa atual)", "CODIGO_TITULAR",
                  312, 60, 60);
    CampoCadastro(*this, gbBancaria, "edNomeTitular", "Nome do titular", "NOME_TITULAR", 568, 60, 208);
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int x, std::function<void()> acao) {
        b = new ui::TButton(this);
        b->SetName(nome);
        b->SetParent(sb);
        b->SetBounds(x, 298, 110, 36);
        b->SetCaption(texto);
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
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* col = GrdDetalhe->Columns()[i];
        if (col->FieldName() == "SALDO") col->ReadOnly = true;
        if (col->FieldName() == "TIPO_DATA_MORA_MULTA") {
            col->PickList.Add("0 - Data base de cálculo");
            col->PickList.Add("1 - Data de início de cobrança");
        }
    }
}

void TFormContas::btnPermissoesClick() {
    TDMContas* dm = DMContas();
    if (!dm || !db::InEditModes(dm->TabelaPrincipal.State())) return;
    const std::string todos = ListaGrupos(dm->FBancoDados);
    std::string selecionados;
    for (char g : todos)
        if (dm->GrupoTemAcesso(g)) selecionados += g;
    auto* dlg = ui::New<TFormDefineGrupos>(this);
    try {
        dlg->Grupos.SetGruposDisponiveis(todos, dm->FBancoDados);
        dlg->Grupos.SetGruposSelecionados(selecionados);
        if (dlg->ShowModal() == ui::mrOk) {
            const std::string escolhidos = dlg->Grupos.GetGruposSelecionados();
            for (char g : todos) dm->DefinirAcessoGrupo(g, escolhidos.find(g) != std::string::npos ? 1 : 0);
        }
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
}

TDMContas* TFormContas::DMContas() const { return dynamic_cast<TDMContas*>(FDM); }

TDMCadastro* TFormContas::CriarDM() {
    auto* dm = ui::New<TDMContas>(this, 0);
    dm->SetMostrarInativos(true);
    dm->SetIncluirSemNumero(true);
    return dm;
}

void TFormContas::AoEntrarEdicao() {
    if (CBTipo->CanFocus()) CBTipo->SetFocus();
}

void TFormContas::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    TDMContas* dm = DMContas();
    if (!dm || !dm->TabelaPrincipal.Active()) return;
    if (!Field || Field->FieldName() == "NUMBANCO") {
        auto padroes = dm->PadroesDoBanco();
        for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i)
            if (GrdDetalhe->Columns()[i]->FieldName() == "PADRAO") {
                GrdDetalhe->Columns()[i]->PickList.Clear();
                GrdDetalhe->Columns()[i]->PickList.AddStrings(*padroes);
            }
    }
    if (Field && Field->FieldName() != "TIPO") return;
    const bool vazio = dm->TabelaPrincipal.IsEmpty();
    const bool caixa = !vazio && dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger() == ContaCaixa;
    CBTipo->SetEnabled(!caixa);
    cbSituacao->SetEnabled(!caixa);
    gbBancaria->SetVisible(vazio || dm->TabelaPrincipal.FieldByName("TIPO")->AsString() == "B");
    btnPermissoes->SetEnabled(Usuario.Master && db::InEditModes(dm->TabelaPrincipal.State()));
}

}  // namespace quarv
