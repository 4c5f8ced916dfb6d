#pragma once
// The filter window of the registers: builds condition lines joined by
// "AND"/"OR" from a field, a condition and a value; on OK the register data
// module receives them in FFiltro (the register form then applies them).
#include <string>
#include <vector>

#include "framework/CondicaoCampo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TField;
}

namespace quarv {

class TDMCadastro;

// The conditions a filter offers for a field, by its type (empty when none:
// memos and the kinds without an order).
std::vector<std::string> CondicoesFiltro(const db::TField& campo);
// The condition line of the field for the condition (index into
// CondicoesFiltro) and the typed value, bound to the parameter named
// Parametro: the field's expression followed by the comparison. Raises
// rtl::EConvertError for a number or date that is not valid.
TCondicao CondicaoFiltro(const db::TField& campo, int condicao, const std::string& valor,
                         const std::string& parametro);

class TFormFiltrar : public ui::TForm {
public:
    TFormFiltrar(ui::TComponent* owner, TDMCadastro* dm);

    ui::TLabel* lbCampo;
    ui::TComboBox* CBCampo;
    ui::TLabel* lbCondicao;
    ui::TComboBox* CBCondicao;
    ui::TLabel* lbValor;
    ui::TEdit* edValor;
    ui::TButton* btnAdicionar;
    ui::TButton* btnRemover;
    ui::TButton* btnLimparFiltro;
    ui::TListBox* ListaFiltro;
    ui::TRadioGroup* rgEOu;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    void Adicionar();
    void Remover();
    void LimparFiltro();
    void BtnOKClick();

private:
    void campoEscolhido();
    void atualizarEOu();
    db::TField* campo() const;

    TDMCadastro* dm_;
    std::vector<db::TField*> campos_;
    // The lines as the register applies them (ListaFiltro shows them with
    // their values written in) and the values they bind.
    std::vector<std::string> linhas_;
    TParametrosCondicao parametros_;
    int ultimoParametro_ = 0;
};

}  // namespace quarv
