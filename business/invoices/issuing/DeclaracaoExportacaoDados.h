#pragma once
// "Declaração de exportação": the company's export declarations with their
// export registrations (RE) and, under each registration, the documents of a
// direct export (the company's NF-e and the product exported) or of an
// indirect export (the supplier's NF-e with the export memorandum), saved
// together; the SPED Fiscal's export records read them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"

namespace quarv {

class TCampoEstrangeiro;
class TDMPaises;
class TDMProdutos;
class TDMPessoas2;

class TDMDeclaracaoExportacao : public TDMCadastro1xNQUARV {
public:
    explicit TDMDeclaracaoExportacao(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                     bool ModoInterno = false);
    ~TDMDeclaracaoExportacao() override;

    // The registrations are TabelaDetalhe; the documents of the current one:
    db::TIBDataSet dstDocumentosDiretos, dstDocumentosIndiretos;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "DECLARACAO_EXPORTACAO"; }
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;

    // 0 direct, 1 indirect.
    int GetNatureza();
    // "CODIGO - DESCRICAO" of every bill-of-lading kind.
    std::vector<std::string> ListarTiposConhecimento();
    // The registration's buttons: only while the declaration is inserted or
    // edited (delete also needs a current registration).
    void NovoRE();
    void AlterarRE();
    void ExcluirRE();
    // The searches of the country, of a direct document's product and of an
    // indirect document's person (the declaration in edit).
    void PesquisarPais();
    void PesquisarProduto();
    void PesquisarPessoa();
    // "Chave '%s' inválida" for a key that is not a valid NF-e access key;
    // a valid one fills model, series and number (and, for an indirect
    // document, the issuer found in, or offered to, the people register).
    void ValidarChave(db::TField& Campo, bool Indireta);
    // Set by the window: when the user may open the people register, the
    // question "CNPJ '%s' não cadastrado. Cadastrar agora?" and a new person
    // with the document, completed and saved there.
    std::function<void(const std::string& Documento)> CadastrarPessoa;

private:
    bool emEdicao() const;
    void abrirDocumentos();
    void filtrarDocumentos();
    void novoDocumento(db::TDataSet& DataSet, int& Maior);
    TDMPaises* FPaises = nullptr;
    TDMProdutos* FProdutos = nullptr;
    TDMPessoas2* FPessoas = nullptr;
    std::unique_ptr<TCampoEstrangeiro> FPais, FProduto, FPessoa;
    int FMaiorRE = 0, FMaiorDF = 0, FMaiorEI = 0;
};

}  // namespace quarv
