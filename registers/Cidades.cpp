#include "registers/Cidades.h"

#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "registers/CidadesDados.h"
#include "registers/Paises.h"

namespace quarv {

TFormCidades::TFormCidades(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montar(); }

TFormCidades::TFormCidades(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar) : TFormMCadastro(AOwner, DM, Liberar) {
    montar();
}

void TFormCidades::montar() {
    SetName("FormCidades");
    SetCaption("Cidades");
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Código", "CODIGO", 8, 8, 60);
    edCidade = CampoCadastro(*this, SBEdicao, "edCidade", "Cidade", "CIDADE", 76, 8, 300);
    RotuloCadastro(*this, SBEdicao, "lblUF", "UF", 384, 8);
    cbUF = ui::Place<ui::TDBComboBox>(SBEdicao, this, "cbUF", 384, 24, 50, 21);
    cbUF->SetDataSource(&DSLocal);
    cbUF->SetDataField("UF");
    edIBGE = CampoCadastro(*this, SBEdicao, "edIBGE", "Código IBGE", "IBGE", 8, 52, 90);
    framePais = ColocarFrame<TframeEdicaoCampoEstrangeiro>(SBEdicao, this, "framePais", 8, 96);
}

void TFormCidades::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    framePais->Inicializar(
        "País", &DSLocal, "PAIS", "NOME_PAIS",
        [this](ui::TObject*) {
            if (auto* dm = dynamic_cast<TDMCidades*>(FDM)) dm->PesquisarPais();
        },
        ClasseFormPaises());
}

TDMCadastro* TFormCidades::CriarDM() { return ui::New<TDMCidades>(this); }

void TFormCidades::AoEntrarEdicao() {
    if (edCidade->CanFocus()) edCidade->SetFocus();
}

void TFormCidades::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro::DSLocalDataChange(Sender, Field);
    if (Field || !FDM) return;
    auto ufs = ListaUFs(true, FDM->FBancoDados);
    if (ufs->IndexOf("  ") < 0) ufs->Insert(0, "  ");
    if (cbUF->Items().Text() != ufs->Text()) {
        cbUF->Items().Clear();
        cbUF->Items().AddStrings(*ufs);
    }
}

const TTela* ClasseFormCidades() { return ClasseFormDoMenu("Cidades1"); }

}  // namespace quarv
