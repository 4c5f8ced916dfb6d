#pragma once
// The correction-letter frame: one letter of a note, bound to a data source
// of letters, with a counter of the text's characters that turns red below
// 15 or above the limit "notafiscal.cc.limite_texto".
#include "platform/ui/Forms.h"

namespace db {
class TDataSource;
class TIBDatabase;
}
namespace ui {
class TDBEdit;
class TDBMemo;
class TLabel;
}  // namespace ui

namespace quarv {

inline constexpr int TamanhoMinimoTextoCarta = 15;

class TFrameCartaCorrecao : public ui::TFrame {
public:
    explicit TFrameCartaCorrecao(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    ui::TDBEdit* edNumero;
    ui::TDBEdit* edData;
    ui::TDBMemo* mmTexto;
    ui::TDBEdit* edProtocolo;
    ui::TDBEdit* edDataHora;
    ui::TLabel* lblContador;

    void SetDataSource(db::TDataSource* Fonte);
    // The counter of the memo's text (line breaks count).
    void AtualizarContador();

private:
    db::TIBDatabase* FBancoDados;
};

}  // namespace quarv
