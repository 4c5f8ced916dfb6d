#pragma once
// The change history of one record (the rows of LOG_TABELAS with its table
// and key) and the time of its last change, used by the registers to notice
// changes made by other stations. The window over it: HistoricoAlteracoes.h.
#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace quarv {

class TDMHistoricoAlteracoes : public ui::TComponent {
public:
    // Opens the history on the given connection, or on the main one when
    // none is given (closed when there is neither).
    TDMHistoricoAlteracoes(ui::TComponent* owner, const std::string& tabela, const std::string& chave,
                           db::TIBDatabase* bd = nullptr);
    ~TDMHistoricoAlteracoes() override;

    // Date and time of the newest change of the record; 0 when it has none.
    static rtl::TDateTime UltimaAlteracao(const std::string& tabela, const std::string& chave,
                                          db::TIBDatabase* bd);
    // Rebinds the transaction and the query to the connection and reopens.
    void SetBancoDados(db::TIBDatabase* bd);

    db::TIBTransaction trLocal;
    db::TIBQuery QyHistoAlt;

    // "Alteração", "Exclusão", "Inclusão" for 'A', 'E', 'I'; empty otherwise.
    static std::string DescricaoTipo(const std::string& tipo);

private:
    void abrir();
    void aposAbrir();
    std::string tabela_, chave_;
};

}  // namespace quarv
