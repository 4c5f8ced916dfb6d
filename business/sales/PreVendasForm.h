#pragma once
// The pre-sales the field sellers' devices sent: listed with filters and in
// their situation's colour, opened in the sale form, and fetched by the
// companion capture program, which gets the logged employee's credentials
// through a short-lived owner-only file.
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}

namespace ui {
class TButton;
class TCheckBox;
class TDBGrid;
}  // namespace ui

namespace quarv {

class TDMVendas;
class TFrameFiltroVendedor;
class TframeFiltroCampo;
class TframeFiltroDataIniFinH;

class TFormPreVendas : public ui::TForm {
public:
    // On the given sale module, or on one of its own (on bd) when none.
    TFormPreVendas(ui::TComponent* AOwner = nullptr, TDMVendas* Vendas = nullptr, db::TIBDatabase* bd = nullptr);
    ~TFormPreVendas() override;

    TDMVendas& Vendas() { return *FVendas; }
    TFrameFiltroVendedor* frmVendedor = nullptr;
    TframeFiltroDataIniFinH* frmData = nullptr;
    TframeFiltroCampo *frmCidade = nullptr, *frmRegiao = nullptr;
    ui::TCheckBox *chkPendentes = nullptr, *chkBloqueadas = nullptr, *chkFinalizadas = nullptr,
                  *chkCanceladas = nullptr;
    db::TDataSource dsPreVendas;
    ui::TDBGrid* grdPreVendas = nullptr;
    ui::TButton *btnFiltrar = nullptr, *btnNovaConsulta = nullptr, *btnCapturar = nullptr, *btnFechar = nullptr;

    void Filtrar();
    void NovaConsulta();
    void CapturarPedidos();
    // A title click: that column's order, descending at the second click.
    void Ordenar(const std::string& Campo);
    void AbrirPreVenda();

private:
    TDMVendas* FVendas;
    bool FProprio;
    struct TFiltro {
        int Vendedor = 0;
        rtl::TDateTime Inicial = 0, Final = 0;
        std::string Cidade, Regiao;
        bool Pendentes = true, Finalizadas = true, Bloqueadas = true, Canceladas = true;
    } FFiltro;
    void abrir();
    void estado();
};

// Starts the program (directly, never through a shell) and waits for its end
// while the windows keep repainting; "Não foi possível executar ..." when it
// cannot start.
bool ExecutarShellEAguardar(const std::string& Arquivo, const std::vector<std::string>& Parametros);

void RegistrarTelaPreVendas();

}  // namespace quarv
