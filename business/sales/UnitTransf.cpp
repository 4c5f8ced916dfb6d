#include "business/sales/UnitTransf.h"

#include "business/sales/TransferenciasDados.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ContatosForm.h"

namespace quarv {

TFormTransferencias::TFormTransferencias(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormTransferencias::TFormTransferencias(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

TDMTransferencias* TFormTransferencias::DMTransferencias() const { return dynamic_cast<TDMTransferencias*>(FDM); }

TDMCadastro* TFormTransferencias::CriarDM() { return ui::New<TDMTransferencias>(this); }

void TFormTransferencias::montar() {
    SetName("FormTransferencias");
    SetCaption("Transferências/remessas");
    SetClientWidth(1000);
    SetClientHeight(580);
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Número", "NUMERO", 8, 4, 80);
    edNumero->SetReadOnly(true);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data Entrada/Saída", "DATA_ENTRADA_SAIDA", 96, 4, 110);
    RotuloCadastro(*this, SBEdicao, "lbTipo", "Tipo", 214, 4);
    cbTipo = ui::Place<ui::TComboBox>(SBEdicao, this, "cbTipo", 214, 20, 140, 21);
    cbTipo->SetStyle(ui::csDropDownList);
    cbTipo->Items().Add("Saída");
    cbTipo->Items().Add("Remessa a Vender");
    cbTipo->OnChange = [this](ui::TObject*) {
        TDMTransferencias* dm = DMTransferencias();
        if (FMostrandoTipo || !dm || !dm->CabecalhoEmEdicao() || cbTipo->ItemIndex() < 0) return;
        MostrandoErro([&] {
            dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString(cbTipo->ItemIndex() == 1 ? "R" : "S");
        });
        AtualizaBotoes();
    };
    edNotaFiscal = CampoCadastro(*this, SBEdicao, "edNotaFiscal", "Nota fiscal", "NOTAFISCAL", 362, 4, 80);
    edNotaFiscal->SetReadOnly(true);
    edSerie = CampoCadastro(*this, SBEdicao, "edSerie", "Série", "SERIE", 450, 4, 50);
    edSerie->SetReadOnly(true);
    CampoCadastro(*this, SBEdicao, "edModelo", "Modelo", "MODELO", 508, 4, 50)->SetEnabled(false);
    edQuantidade = CampoCadastro(*this, SBEdicao, "edQuantidade", "Quant. Total", "QUANTIDADE", 566, 4, 90);
    edQuantidade->SetReadOnly(true);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor Total R$", "VALORTOTAL", 664, 4, 110);
    edValorTotal->SetReadOnly(true);

    frameDestinatario = QuadroLabelTop(this, SBEdicao, "frameDestinatario", 8, 48, 420);
    frameDestinatario->Inicializar(
        "&Destinatário", &DSLocal, "PESSOA", "NOME_PESSOA",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) dm->PesquisarDestinatario();
            });
        },
        ClasseFormContatos());
    frameTransportador = QuadroLabelTop(this, SBEdicao, "frameTransportador", 436, 48, 420);
    frameTransportador->Inicializar(
        "&Transportador", &DSLocal, "TRANSPORTADOR", "NOME_TRANSPORTADOR",
        [this](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) dm->PesquisarTransportador();
            });
        },
        ClasseFormContatos());
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 92);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 108, 848, 44);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");

    auto botao = [this](const char* nome, const char* texto, const char* dica, int x, void (TDMTransferencias::*acao)()) {
        auto* b = ui::Place<ui::TButton>(SBEdicao, this, nome, x, 160, 130, 25, texto);
        if (dica) {
            b->SetHint(dica);
            b->ShowHint = true;
        }
        b->OnClick = [this, acao](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) (dm->*acao)();
            });
            AtualizaBotoes();
        };
        return b;
    };
    btnGerarNotaFiscal = botao("btnGerarNotaFiscal", "Gerar Nota Fiscal", "Gerar Nota Fiscal", 8,
                               &TDMTransferencias::GerarNotaFiscal);
    btnPesquisarNF = botao("btnPesquisarNF", "Atribuir Nota Fiscal", nullptr, 146,
                           static_cast<void (TDMTransferencias::*)()>(&TDMTransferencias::AtribuirNotaFiscal));
    btnGerarRetorno = botao("btnGerarRetorno", "Gerar retorno", nullptr, 284, &TDMTransferencias::GerarRetorno);
    btnInserirPacote = botao("btnInserirPacote", "&Inserir pacote", nullptr, 422,
                             static_cast<void (TDMTransferencias::*)()>(&TDMTransferencias::InserirPacote));

    GrdDetalhe->SetParent(SBEdicao);
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 192, 860, 300);
    ColunasCadastro(*GrdDetalhe, {{"ITEM", 40},
                                  {"PRODUTO", 90},
                                  {"DESCRICAO", 240},
                                  {"QUANT", 80},
                                  {"UNIDADE", 40},
                                  {"FATOR_CONVERSAO", 70},
                                  {"PCUSTO", 90},
                                  {"PVISTA", 90},
                                  {"VALORTOTAL", 90}});
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) { GrdDetalheKeyDown(k, s); };

    auto item = [this](const char* nome, const char* texto, void (TDMTransferencias::*acao)()) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [this, acao](ui::TObject*) {
            MostrandoErro([&] {
                if (TDMTransferencias* dm = DMTransferencias()) (dm->*acao)();
            });
        };
        MenuRelatorios->Items().Add(m);
        return m;
    };
    Imprimirlistagem1 = item("Imprimirlistagem1", "Imprimir &listagem", &TDMTransferencias::ImprimirListagem);
    Imprimirdemonstrativo1 = item("Imprimirdemonstrativo1", "Imprimir demonstrativo para retorno",
                                  &TDMTransferencias::ImprimirDemonstrativoRetorno);
}

void TFormTransferencias::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormTransferencias::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMTransferencias* dm = DMTransferencias();
    const bool editando = dm && dm->CabecalhoEmEdicao();
    const bool temRegistro = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    const bool navegando = temRegistro && dm->TabelaPrincipal.State() == db::TDataSetState::dsBrowse;
    const bool remessa = temRegistro && dm->TabelaPrincipal.FieldByName("TIPO")->AsString() == "R";
    cbTipo->SetEnabled(editando);
    btnGerarNotaFiscal->SetEnabled(navegando);
    btnPesquisarNF->SetEnabled(dm && dm->PodeAtribuirNotaFiscal());
    btnGerarRetorno->SetEnabled(remessa);
    btnInserirPacote->SetEnabled(editando);
    frameDestinatario->SetEnabled(editando);
    frameTransportador->SetEnabled(editando);
    Imprimirdemonstrativo1->SetEnabled(remessa);
}

void TFormTransferencias::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    if (!Field || Field->FieldName() == "TIPO") {
        mostrarTipo();
        AtualizaBotoes();
    }
}

void TFormTransferencias::mostrarTipo() {
    TDMTransferencias* dm = DMTransferencias();
    int indice = -1;
    if (dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()) {
        const std::string t = dm->TabelaPrincipal.FieldByName("TIPO")->AsString();
        indice = t == "S" ? 0 : t == "R" ? 1 : -1;
    }
    FMostrandoTipo = true;
    cbTipo->SetItemIndex(indice);
    FMostrandoTipo = false;
}

void TFormTransferencias::GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState) {
    TDMTransferencias* dm = DMTransferencias();
    ui::TColumn* c = GrdDetalhe->SelectedIndex() >= 0 ? GrdDetalhe->Columns()[GrdDetalhe->SelectedIndex()] : nullptr;
    if (!dm || !c || Key != ui::VK_F5) return;
    if (c->FieldName() != "PRODUTO" && c->FieldName() != "DESCRICAO") return;
    Key = 0;
    MostrandoErro([&] { dm->PesquisarProduto(); });
}

void RegistrarTelaTransferencias() { RegistrarTela<TFormTransferencias>("ransferncias1"); }

}  // namespace quarv
