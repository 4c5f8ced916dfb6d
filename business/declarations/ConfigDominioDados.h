#pragma once
// The settings of the Domínio export: the accounting account of each person
// as client and as supplier and of each financial account, the Domínio
// species code of each fiscal document type (TIPO_DF.CODIGO_DOMINIO), the
// history templates of payments (5110) and receipts (5210) and the company
// code.
//
// The lookups are static and read the database on every call; the data
// module holds what the settings window edits and saves it all in one
// transaction.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBTransaction;
}

namespace quarv {

class TDMConfigDominio : public ui::TComponent {
public:
    explicit TDMConfigDominio(ui::TComponent* AOwner = nullptr);
    ~TDMConfigDominio() override;

    // The accounting account, or an empty text when none is set.
    static std::string ContaContabilCliente(int Codigo);
    static std::string ContaContabilFornecedor(int Codigo);
    // CONTAS.CODIGO_CONTABIL, else the older setting of the account.
    static std::string ContaContabilConta(int Codigo);

    // The markers of the history templates, by menu tag.
    static const std::vector<std::string>& CamposPagamento();
    static const std::vector<std::string>& CamposRecebimento();
    static std::string MarcadorPagamento(int Indice);
    static std::string MarcadorRecebimento(int Indice);

    // The company code and the templates, read (and stored when missing).
    int LerCodEmpresa();
    std::string LerHistoricoPagamentos();
    std::string LerHistoricoRecebimentos();

    int CodEmpresa = 0;
    std::string HistoricoPagamentos, HistoricoRecebimentos;

    // People (CODIGO, SITUACAO, CPF_CNPJ, NOME_RAZAOSOCIAL, APELIDO_FANTASIA,
    // CLIENTE, FORNECEDOR, CCTB_CLIENTE, CCTB_FORNECEDOR), accounts (CODIGO,
    // SITUACAO, TIPO, NUMBANCO, AGENCIA, NUMERO, DESCRICAO, CLASSIFICACAO,
    // CCTB_CONTA) and document types (CODIGO, MODELO, DESCRICAO,
    // CODIGO_DOMINIO), each with FLAG_ALTERACAO (1 once an editable column
    // of the row changed).
    db::TClientDataSet cdsCfgPessoas;
    db::TClientDataSet cdsCfgContas;
    db::TClientDataSet cdsCfgTipoDocFiscais;

    void Abrir();
    // The people filter: an empty text shows everyone; a whole number keeps
    // code or accounts equal to it; any text keeps name, nickname or CPF/CNPJ
    // containing it (letter case ignored for the names).
    void Filtrar(const std::string& Texto);
    // Saves the company code, the templates, the marked people, accounts and
    // document types, all in one transaction.
    void Gravar();

private:
    void abrirPessoas(db::TIBTransaction& tr);
    void abrirContas(db::TIBTransaction& tr);
    void abrirTipos(db::TIBTransaction& tr);
    void marcar(db::TField& Campo);
    std::string FFiltro;
};

}  // namespace quarv
