#pragma once
// The fiscal-note generation module: turns source documents (a sale, so
// far) into a new note with all its rows, written in one transaction, with
// the taxes of every item; and the number sequences of the note models.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/invoices/CFOPAutomatico.h"
#include "business/invoices/CalculoNotaFiscal.h"
#include "business/invoices/OpcoesNotaFiscal.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Component.h"

namespace db {
class TIBSQL;
}

namespace quarv {

// What every operation derives from a note kind (0 .. 10).
struct TTipoNotaFiscal {
    const char* Descricao;     // "Venda" ...
    char Tipo;                 // 'E' entry, 'S' exit
    const char* TabelaObs;     // the source table of the observations
    const char* ColunaPessoa;  // its person column
    const char* ChaveNatureza; // "notasfiscais.natureza_operacao." + ...
    const char* NaturezaPadrao;
};
// "Tipo de Nota Fiscal inválido" for a kind above 10.
const TTipoNotaFiscal& TipoNotaFiscal(int TipoNF);

// Model classes: 0 goods ("01", "55"), 1 consumer ("02", "65", "69"), 2
// service ("3R", "03", "3A", "3E"); -1 for any other.
int ClasseModelo(const std::string& Modelo);

// The source numbers of a generation, checked: whole numbers for every kind
// but 8 (receivable documents, texts). Bound as parameters ORIGEM_1 ...
class TOrigens {
public:
    TOrigens(int TipoNF, const std::vector<std::string>& Origens);
    bool Vazia() const { return FValores.empty(); }
    const std::vector<std::string>& Valores() const { return FValores; }
    // "(:ORIGEM_1, :ORIGEM_2)"
    std::string ListaParametros() const;
    void Atribuir(db::TParams& Params) const;
    // "12, 13" (unquoted), for texts.
    std::string Lista() const;

private:
    bool FTexto = false;
    std::vector<std::string> FValores;
};

class TDMNotaFiscal : public ui::TComponent {
public:
    explicit TDMNotaFiscal(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMNotaFiscal() override;

    int Usuario = 0;   // written to the audit row
    // Called while a generation holds its number, before the note is
    // written (where a test plays a second station).
    std::function<void()> AoReservarNumero;

    // Writes the note and returns its id; on any failure nothing of the note
    // remains and the number sequence is unchanged.
    int GerarNotaFiscal(const std::string& Modelo, const std::string& Serie, int TipoNF, int CFOP,
                        const std::string& Natureza, const std::vector<std::string>& Origens, int Numero,
                        int Destinacao, int DestinoOperacao, int Presenca, int Frete, double AliquotaFunrural,
                        rtl::TDateTime DataEmissao, rtl::TDateTime DataSaida, const TDadosAdicionais& DadosAdicionais,
                        const TOpcoesNotaFiscal& Opcoes);

    // ---- Number sequences ----
    std::string ChaveProximoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF);
    int LerConfiguracaoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF);
    // On the caller's transaction (raising, so that the caller rolls back)
    // or on one of its own.
    void SetProximoNumero(const std::string& Modelo, const std::string& Serie, db::TIBTransaction* Transacao,
                          int Proximo, int TipoNF);
    bool VerificarUltimoNumero(const std::string& Modelo, const std::string& Serie, int Numero, int IdAtual);
    void ValidarNumeroNota(const std::string& Modelo, const std::string& Serie, int Numero, int TipoNF,
                           db::TIBTransaction* Transacao = nullptr);
    static void ValidarNotasOrigem(const std::string& Modelo, const std::string& ModelosVinculados);
    std::string NaturezaOperacao(int TipoNF, int CFOP);

    // The lines of a source document's observations, of its person's, and
    // of a sale's receipt text (kind 0 only), each read on a transaction of
    // its own; a document that does not exist gives none. Documents of kind 8
    // are receivables, standing for the sale they belong to.
    static std::vector<std::string> ObservacoesOrigem(int TipoNF, const std::string& Documento,
                                                      db::TIBDatabase* BancoDados = nullptr);
    static std::vector<std::string> ObservacoesPessoa(int TipoNF, const std::string& Documento,
                                                      db::TIBDatabase* BancoDados = nullptr);
    static std::vector<std::string> ObservacoesCupom(int TipoNF, const std::string& Documento,
                                                     db::TIBDatabase* BancoDados = nullptr);

    // The generation's context after a generation.
    const TContextoCalculo& Contexto() const { return FCtx; }

private:
    struct TConfig;
    struct TGeracao;
    struct TPassosGeracao;
    void lerConfiguracoes();
    // A setting's text: from the snapshot a generation takes, or read (and
    // its default written) when the snapshot lacks it.
    std::string lerTexto(const std::string& Chave, const std::string& Padrao);
    bool lerLogico(const std::string& Chave, bool Padrao);
    int lerInteiro(const std::string& Chave, int Padrao);
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<TConfig> FConfig;
    std::unique_ptr<TGeracao> FGeracao;
    std::map<std::string, std::pair<std::string, std::string>>* FConfiguracoes = nullptr;
    TContextoCalculo FCtx;
};

}  // namespace quarv
