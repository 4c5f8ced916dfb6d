#pragma once
// The search window: finds records of a register by a chosen field, shows
// them in a grid with highlighted rows and fields, sorts them by a column,
// exports them, and hands the chosen record(s) back to the caller as a
// condition added to the caller's SELECT.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/CondicaoCampo.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TIBQuery;
class TParams;
}  // namespace db

namespace quarv {

class TQueryPesquisa;

class TFormPesquisar : public ui::TForm {
public:
    TFormPesquisar(ui::TComponent* owner, const std::string& nomeBaseDados, db::TIBDatabase* bd);
    ~TFormPesquisar() override;

    void Configurar(db::TDataSet* tabela, const std::string& sqlPesquisa, bool multipla,
                    const std::string& ordem, bool pesquisaAutomatica,
                    const TCampoDestacadoArray& camposDestacados, const TTamanhosPesquisa& tamanhos,
                    const TRegistrosDestacados& registrosDestacados, std::string* sqlResultado,
                    const std::string& nomeTela);
    // The values the search select binds (the caller's criteria).
    void DefinirParametros(const TParametrosCondicao& parametros);
    // For a search started with a criterion typed elsewhere: field preselected
    // (by field name) and text.
    void DefinirPesquisaInicial(const std::string& nomeCampo, const std::string& texto);

    // Controls.
    ui::TPanel* pnTopo;
    ui::TLabel* lbCampoPesq;
    ui::TComboBox* CBCampoPesq;
    ui::TLabel* lbPesquisa;
    ui::TEdit* edPesquisa;
    ui::TButton* BtPesquisar;
    ui::TLabel* LabelTempo;
    ui::TSpeedButton* btnExportar;
    ui::TPanel* pnGrade;
    ui::TDBGrid* GrdPesquisa;
    ui::TPanel* pnCamposDestacados;
    ui::TPanel* pnRodape;
    ui::TPanel* lbLegenda;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;
    ui::TSaveDialog* SaveDialog1;
    ui::TPopupMenu* MenuGrid;
    ui::TMenuItem* miReverterColunas;
    ui::TMenuItem* miDestacarColuna;
    db::TDataSource DSPesquisa;

    db::TIBQuery& QyPesquisa();

    // What the buttons, the grid and the menu do.
    void Pesquisar();
    void TituloClicado(int coluna);
    void TituloClicadoDireita(int coluna);
    void ReverterColunas();
    void DestacarColuna();
    void Exportar();
    // A double-click on legend item i (in the order of the legend).
    void AlternarLegenda(int item);
    void BtnOKClick();

    // State, for the register and its tests.
    const TRegistrosDestacados& RegistrosDestacados() const { return regras_; }
    const TCampoDestacadoArray& CamposDestacados() const { return camposDestacados_; }
    const std::string& OrdemFixada() const { return ordem_; }
    // The colour rule of the row being read ends in (clBlack without one).
    ui::TColor CorRegistro() const;
    int ItensLegenda() const { return static_cast<int>(legenda_.size()); }
    ui::TLabel* TextoLegenda(int item) const;
    const std::string& SecaoEspecifica() const { return secaoEspecifica_; }
    const std::string& SecaoGenerica() const { return secaoGenerica_; }

private:
    void criarControles();
    void aoMostrar();
    void aoFechar();
    void aposAbrir();
    void antesFechar();
    void abrirConsulta();
    void reabrirComOrdem(const std::string& ordem);
    void montarColunas();
    void montarCamposDestacados();
    void montarLegenda();
    void aplicarTamanhoMaximo();
    void posicionarRegistroLembrado();
    void lerAdiante();
    std::string ordemAtual() const;
    std::string condicaoResultado();
    std::string condicaoLinha();
    db::TField* campoEscolhido() const;
    bool filtrando() const;
    bool linhaVisivel(const db::TDataSet& ds) const;
    void gravarConfiguracoes();
    void coresCelula(ui::TGridDrawState estado, ui::TColor& fundo, ui::TFont& fonte) const;

    std::string nomeBaseDados_;
    db::TIBDatabase* bd_ = nullptr;
    std::unique_ptr<db::TIBTransaction> trPesquisa_;
    std::unique_ptr<TQueryPesquisa> qy_;
    db::TDataSet* tabela_ = nullptr;
    std::vector<db::TField*> campos_;   // the listed register fields
    std::string sqlPesquisa_;
    std::string sqlConsulta_;           // the query's text without its order line
    TParametrosCondicao parametrosPesquisa_;   // the values the search select binds
    TParametrosCondicao parametros_;           // those and the typed criterion's
    std::string ordem_;                 // fixed by the first search when not given
    std::string ordemColuna_;           // the order of the last title clicked
    bool ordemDesc_ = false;
    std::string* sqlResultado_ = nullptr;
    std::string secaoEspecifica_, secaoGenerica_;
    bool multipla_ = false;
    bool automatica_ = false;
    bool pesquisouAoMostrar_ = false;
    TRegistrosDestacados regras_;
    TCampoDestacadoArray camposDestacados_;
    TTamanhosPesquisa tamanhos_;
    std::vector<int> legenda_;          // rule index of each legend item
    std::vector<ui::TLabel*> textosLegenda_;
    std::map<int, int> larguras_;       // column widths by column index
    bool largurasAlteradas_ = false;
    std::string campoMenu_;             // the field of the title last right-clicked
    bool colunaClicada_ = false;        // campoMenu_ set by a right-click before the menu
    std::string textoLembrado_;         // text of the last confirmed search
    std::string registroLembrado_;      // first column of the row then chosen
    double inicioConsulta_ = 0;
};

// The generic search window over a select: false when cancelled, else the
// rows chosen are open in Consulta (on Transacao). Ordem is the window's
// fixed order, NomeTela the name its last search is kept under.
bool PesquisarSelecao(db::TIBQuery& Consulta, db::TIBTransaction& Transacao, const std::string& SQL, bool Multipla,
                      const std::vector<TRegistroDestacado>& Regras, const std::string& Titulo,
                      const std::string& Ordem, const std::string& NomeTela);

// The fiscal-note search: true with the chosen note's id.
bool EscolherNotaFiscal(db::TIBDatabase* BancoDados, int& IDNotaFiscal);

// The save dialog of a grid's export: "Escolha local e formato", the
// spreadsheet, HTML, CSV and XML formats, the overwrite prompt.
ui::TSaveDialog* NovoDialogoExportacao(ui::TComponent* Dono);
// Writes the grid's visible columns of every row of the set in the format
// chosen in the dialog (its extension added to a name without one), showing
// "Exportando (%d%%)".
void ExportarGrade(ui::TDBGrid& Grade, db::TDataSet& Dados, const ui::TSaveDialog& Dialogo);

}  // namespace quarv
