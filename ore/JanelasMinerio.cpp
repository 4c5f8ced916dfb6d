#include "ore/JanelasMinerio.h"

#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/HistoricoAlteracoes.h"
#include "ore/ConsultasQuarv.h"
#include "ore/ListaMinerio.h"
#include "ore/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv::vovozez {

int ListarRegistros(ui::TStringGrid* Grade, std::vector<int>& Ids, db::TDataSet& Tabela,
                    const std::function<std::vector<std::string>(db::TDataSet&)>& Celulas, int Atual) {
    Ids.clear();
    Grade->ClearBody();
    int linha = 1;
    if (Tabela.Active()) {
        for (Tabela.First(); !Tabela.Eof(); Tabela.Next(), ++linha) {
            Grade->SetRowCount(linha + 1);
            Ids.push_back(Tabela.FieldByName("ID")->AsInteger());
            const std::vector<std::string> celulas = Celulas(Tabela);
            for (size_t c = 0; c < celulas.size(); ++c) Grade->SetCells(static_cast<int>(c), linha, celulas[c]);
        }
    }
    if (Ids.empty()) return 0;
    size_t k = 0;
    while (k < Ids.size() && Ids[k] != Atual) ++k;
    if (k == Ids.size()) k = 0;
    Grade->SetRow(static_cast<int>(k) + 1);
    return Ids[k];
}

TBotoesLista BotoesLista(ui::TForm* form, int x, int y, TDMListaMinerio& lista, std::function<void()> Listar) {
    auto* pesquisar = ui::Place<ui::TButton>(form, "BtPesquisar", x, y, 84, 27, "&Pesquisar");
    auto* filtrar = ui::Place<ui::TButton>(form, "BtFiltrar", x, y + 32, 84, 27, "&Filtrar");
    pesquisar->OnClick = Protegido([&lista, Listar] {
        lista.PesquisarLista();
        Listar();
    });
    filtrar->OnClick = Protegido([form, &lista, Listar] {
        if (lista.FiltrarLista(form)) Listar();
    });
    return {pesquisar, filtrar};
}

ui::TButton* BotaoRelatorios(ui::TForm* form, int x, int y, int w, ui::TPopupMenu*& menu) {
    auto* b = ui::Place<ui::TButton>(form, "btnRelatorios", x, y, w, 27, "Relatórios");
    menu = new ui::TPopupMenu(form);
    menu->SetName("MenuRelatorios");
    b->OnClick = [form, b, menu](ui::TObject*) {
        int bx = 0, by = 0;
        b->FormOrigin(bx, by);
        menu->Popup(form->Left() + bx, form->Top() + by + b->Height());
    };
    return b;
}

ui::TMenuItem* ItemRelatorio(ui::TPopupMenu* menu, const std::string& nome, const std::string& caption,
                             std::function<void()> acao) {
    auto* i = new ui::TMenuItem(menu->Owner());
    i->SetName(nome);
    i->SetCaption(caption);
    if (acao) i->OnClick = Protegido(std::move(acao));
    menu->Items().Add(i);
    return i;
}

ui::TSpeedButton* BotaoPesquisa(ui::TWinControl* pai, const std::string& nome, int x, int y, ui::TEdit* caixa,
                                std::function<void()> Pesquisar) {
    auto* b = ui::Place<ui::TSpeedButton>(pai, nome, x, y, 23, 22);
    b->Flat = true;
    b->SetHint("Pesquisar (F5)");
    b->ShowHint = true;
    ui::LoadStockGlyph(b->Glyph(), "search");
    b->OnClick = Protegido(Pesquisar);
    caixa->OnKeyDown = [b](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        if (b->Enabled()) b->Click();
    };
    return b;
}

void MostrarHistorico(ui::TComponent* dono, const std::string& tabela, int id) {
    if (id <= 0 || !DMDados) return;
    MostrarModal<TFormHistoricoAlt>(dono, tabela, std::to_string(id), &DMDados->BDQuarv());
}

TFrameFiltroCampoEstrangeiro* FrameClienteQuarv(ui::TWinControl* pai, ui::TComponent* dono, const char* nome,
                                                const char* rotulo, int x, int y) {
    auto* clientes = ui::New<TDMCliente>(dono, true);
    clientes->SetMostrarInativos(true);
    auto* f = ColocarFrame<TFrameFiltroCampoEstrangeiro>(pai, dono, nome, x, y);
    f->Inicializar(rotulo, clientes, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    return f;
}

}  // namespace quarv::vovozez
