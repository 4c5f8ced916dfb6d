/*
 * Asks for a year, a price basis and whether to use current prices, then runs the annual profit
 * report with them. NovaSelecao fills the form from today's date and the INI; VisualizaImprime
 * turns the controls into report parameters and writes the choices back to the same section.
 */
#include "business/finance/LucroResumoAnualSelecao.h"

#include <algorithm>

#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TLucroResumoAnualSelecaoForm::TLucroResumoAnualSelecaoForm(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    // The name must be set before NovaSelecao runs below, because Secao builds the INI section
    // from it.
    SetName("LucroResumoAnualSelecaoForm");
    SetCaption("Lucro resumido anual");
    SetClientWidth(420);
    SetClientHeight(280);
    auto* sb = SbSelecao;
    RotuloCadastro(*this, sb, "lbAno", "Ano:", 8, 8);
    cbAno = ui::Place<ui::TComboBox>(sb, this, "cbAno", 8, 24, 90, 21);
    cbAno->SetStyle(ui::csDropDownList);
    rgPreco = ui::Place<ui::TRadioGroup>(sb, this, "rgPreco", 8, 54, 200, 96, "Preço a mostrar");
    // The position in this list is the number sent as PRECO and kept in the INI, so reordering the
    // items would change the meaning of stored choices.
    for (const char* t : {"Custo Médio", "Compra", "Custo de Reposição", "Custo Gerencial"}) rgPreco->Items().Add(t);
    chkUsarCustoAtual =
        ui::Place<ui::TCheckBox>(sb, this, "chkUsarCustoAtual", 8, 158, 200, 17, "Usar preço atual do item");
    NovaSelecao();
}

std::string TLucroResumoAnualSelecaoForm::Secao() const { return Name() + "." + NomeBaseDados(); }

void TLucroResumoAnualSelecaoForm::NovaSelecao() {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(DiaLojaPadrao(), ano, mes, dia);
    cbAno->Items().Clear();
    // Offers 100 years, newest first: from 2024 the list runs down to 1925.
    for (int a = ano; a > ano - 100; --a) cbAno->Items().Add(std::to_string(a));
    cbAno->SetItemIndex(0);
    rtl::TCustomIniFile& ini = GetIniFile();
    // A stored number outside the list is pulled to its nearest end, 7 to 3 and -2 to 0, so one
    // option is selected whatever the INI holds.
    rgPreco->SetItemIndex(std::clamp(ini.ReadInteger(Secao(), "Preco", 0), 0, 3));
    chkUsarCustoAtual->SetChecked(ini.ReadBool(Secao(), "UsarCustoAtual", false));
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, when the form may not yet be able to take the
    // focus.
    if (cbAno->CanFocus()) cbAno->SetFocus();
}

void TLucroResumoAnualSelecaoForm::VisualizaImprime(ui::TObject* Sender) {
    const int preco = std::max(0, rgPreco->ItemIndex());
    TParametroArray p;
    AdicionarParametro(p, "ANO", rtl::Variant(cbAno->Text()));
    AdicionarParametro(p, "PRECO", rtl::Variant(preco));
    AdicionarParametro(p, "USAR_CUSTO_ATUAL", rtl::Variant(Marcado(chkUsarCustoAtual)));
    ExecutarRelatorio(Sender, "LucroResumoAnual1", p);
    // Written only after the report call returns, so an exception there leaves the remembered
    // choices unchanged.
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(Secao(), "Preco", preco);
    ini.WriteBool(Secao(), "UsarCustoAtual", chkUsarCustoAtual->Checked());
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarLucroResumoAnual() {
    RegistrarTela<TLucroResumoAnualSelecaoForm>("Lucroresumoanual1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
