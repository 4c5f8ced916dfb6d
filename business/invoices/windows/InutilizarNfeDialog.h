#pragma once
// "Inutilizar DF-e": the numbers of a model and series to void, proposed from
// the gaps of a month and edited by hand (ranges with an observation each),
// voided with a justification through the issuing module.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TListView;
class TSpinButton;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TdlgInutilizarNfe : public TdlgModelo {
public:
    // The model given goes into the model box, so the dialog opens on that
    // model's gaps of the month before.
    explicit TdlgInutilizarNfe(ui::TComponent* AOwner = nullptr, const std::string& Modelo = {},
                               db::TIBDatabase* BancoDados = nullptr);

    ui::TComboBox* cbMes;
    ui::TSpinEdit* seAno;
    ui::TEdit* edModelo;
    ui::TComboBox* cbModelo;
    ui::TEdit* edSerie;
    ui::TSpinButton* btnSerie;
    ui::TEdit* edJustificativa;
    ui::TListView* lstInutilizar;
    ui::TSpinEdit* edNumeroInicial;
    ui::TSpinEdit* edNumeroFinal;
    ui::TEdit* edObservacoes;
    ui::TButton* btnAdicionar;
    ui::TButton* btnRemover;
    ui::TButton* btnLimpar;

    // The grid refilled from the gaps of the chosen month, year, model and
    // series (nothing when one of them is not valid).
    void Preencher();
    void Adicionar();
    void Remover();
    void Limpar();
    // The checks, the confirmation and the voiding.
    void Inutilizar();
    // The grid as the voiding takes it.
    TDMNotasFiscais::TListaInutilizarArray Lista() const;
    // Runs on the voiding's module before it is used (tests point it at
    // their authority).
    std::function<void(TDMNotasFiscais&)> AntesDeInutilizar;

private:
    void selecionarLinha();
    db::TIBDatabase* FBancoDados;
    std::set<int> FNumeros;
};

}  // namespace quarv
