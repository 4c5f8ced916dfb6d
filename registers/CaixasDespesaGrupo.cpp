#include "registers/CaixasDespesaGrupo.h"

#include <algorithm>
#include <cmath>

#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

TCaixasDespesaGrupo MontarCaixasDespesaGrupo(ui::TComponent* Dono, ui::TWinControl* Pai, ui::TComboBox* Despesa,
                                            ui::TComboBox* Grupo, const std::string& NomePainel,
                                            const std::string& RotuloDespesa, int X, int Y, int Largura,
                                            const char* Chave) {
    TCaixasDespesaGrupo r;
    r.Chave = Chave;
    // Labels and splitter named after the boxes: "cbDespesa" gives "lbDespesa".
    auto semPrefixo = [](const ui::TComboBox* c) {
        const std::string& nome = c->Name();
        return nome.rfind("cb", 0) == 0 ? nome.substr(2) : nome;
    };
    RotuloCadastro(*Dono, Pai, "lb" + semPrefixo(Despesa), RotuloDespesa, X, Y);
    r.RotuloGrupo = RotuloCadastro(*Dono, Pai, "lb" + semPrefixo(Grupo), "Grupo", X + Largura / 2, Y);
    r.Painel = ui::Place<ui::TPanel>(Pai, Dono, NomePainel, X, Y + 16, Largura, 21);
    r.Painel->SetBevelOuter(ui::bvNone);
    // The caller's two combos share the panel, half each.
    Despesa->SetParent(r.Painel);
    Despesa->SetAlign(ui::alLeft);
    Despesa->SetWidth(Largura / 2);
    r.Despesa = Despesa;
    r.Divisor = ui::Place<ui::TSplitter>(r.Painel, Dono, "sp" + semPrefixo(Despesa), ui::alLeft);
    r.Divisor->SetLeft(Largura / 2);
    r.Divisor->SetWidth(4);
    Grupo->SetParent(r.Painel);
    Grupo->SetAlign(ui::alClient);
    r.Grupo = Grupo;
    return r;
}

void TCaixasDespesaGrupo::Aplicar() {
    const int largura = Painel->Width();
    const int despesa = std::clamp(largura * Proporcao / 100, Divisor->MinSize, std::max(Divisor->MinSize, largura - 4));
    Despesa->SetWidth(despesa);
    Divisor->SetLeft(despesa);
    RotuloGrupo->SetLeft(Painel->Left() + despesa + Divisor->Width());
}

void TCaixasDespesaGrupo::Medir() {
    const int largura = Painel->Width();
    if (largura > 0) Proporcao = static_cast<int>(std::lround(100.0 * Despesa->Width() / largura));
    RotuloGrupo->SetLeft(Painel->Left() + Despesa->Width() + Divisor->Width());
}

void TCaixasDespesaGrupo::LerProporcao(const std::string& Secao) {
    rtl::TIniFile ini(ArquivoIniUsuario());
    Proporcao = ini.ReadInteger(Secao, Chave, 50);
    Aplicar();
    Divisor->OnMoved = [this](ui::TObject*) { Medir(); };
}

void TCaixasDespesaGrupo::GravarProporcao(const std::string& Secao) const {
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger(Secao, Chave, Proporcao);
    ini.UpdateFile();
}

void ListarNaCaixa(ui::TComboBox& Caixa, const rtl::TStringList& Lista) {
    const std::string texto = Caixa.Text();
    const int antigos = Caixa.Items().Count();
    Caixa.Items().AddStrings(Lista);
    for (int i = 0; i < antigos; ++i) Caixa.Items().Delete(0);
    const int i = Caixa.Items().IndexOf(texto);
    if (i >= 0) Caixa.SetItemIndex(i);
    else if (Caixa.Text() != texto && Caixa.Style() != ui::csDropDownList && !dynamic_cast<ui::TDBComboBox*>(&Caixa))
        Caixa.SetText(texto);
}

void AtualizarListasDespesaGrupo(ui::TComboBox& Despesa, ui::TComboBox& Grupo, const db::TField* Campo,
                                 db::TIBDatabase* BancoDados) {
    if (!Campo) {
        ListarNaCaixa(Grupo, *TDMGrupo::ListaGrupos("", BancoDados));
        ListarNaCaixa(Despesa, *TDMDespesa::ListaDespesas("", BancoDados));
    } else if (Campo->FieldName() == "CENTRO_CUSTO") {
        ListarNaCaixa(Grupo, *TDMGrupo::ListaGrupos(rtl::Trim(Campo->AsString()), BancoDados));
    } else if (Campo->FieldName() == "GRUPO") {
        ListarNaCaixa(Despesa, *TDMDespesa::ListaDespesas(rtl::Trim(Campo->AsString()), BancoDados));
    }
}

TCaixasDespesaGrupo MontarCaixasDespesaGrupoRegistro(ui::TComponent* Dono, ui::TWinControl* Pai, db::TDataSource* Fonte,
                                                    const std::string& CampoDespesa, const std::string& NomeDespesa,
                                                    const std::string& RotuloDespesa, int X, int Y, int Largura,
                                                    const char* Chave, db::TIBDatabase* (*BancoDados)(ui::TComponent*)) {
    auto* despesa = new ui::TDBComboBox(Dono);
    despesa->SetName(NomeDespesa);
    auto* grupo = new ui::TDBComboBox(Dono);
    grupo->SetName("cbGrupo");
    TCaixasDespesaGrupo r =
        MontarCaixasDespesaGrupo(Dono, Pai, despesa, grupo, "pn" + NomeDespesa.substr(2) + "Grupo", RotuloDespesa, X, Y,
                                 Largura, Chave);
    for (auto [caixa, campo] : {std::pair{despesa, CampoDespesa}, std::pair{grupo, std::string("GRUPO")}}) {
        caixa->SetDataSource(Fonte);
        caixa->SetDataField(campo);
        const bool ehDespesa = caixa == despesa;
        caixa->OnKeyDown = [Dono, despesa, grupo, ehDespesa, BancoDados](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_F6) return;
            k = 0;
            const TFormRelacionado cadastro = ClasseFormDoMenu(ehDespesa ? "Despesas1" : "GruposdeDespesas1");
            if (!cadastro) return;
            AbrirFormCadastro(cadastro.Classe, nullptr, true, false, true);
            AtualizarListasDespesaGrupo(*despesa, *grupo, nullptr, BancoDados(Dono));
        };
    }
    return r;
}

void PrepararCaixasDespesaGrupo(const TCaixasDespesaGrupo& Caixas, bool PermitirTexto, db::TIBDatabase* BancoDados) {
    const ui::TComboBoxStyle estilo = PermitirTexto ? ui::csDropDown : ui::csDropDownList;
    Caixas.Despesa->SetStyle(estilo);
    Caixas.Grupo->SetStyle(estilo);
    AtualizarListasDespesaGrupo(*Caixas.Despesa, *Caixas.Grupo, nullptr, BancoDados);
}

}  // namespace quarv
