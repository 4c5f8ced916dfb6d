#pragma once
// The base of every register whose record is a person of PESSOAS (clients,
// suppliers, employees, cooperative members, the company's professionals,
// the people register itself): the person's addresses (ENDERECOS through
// PESSOA_ENDERECO), photo (PESSOAS_FOTOS and IMAGEM), phone masks that
// follow the typed number, the default roles of a new person, the balance's
// display format, and routines on people that need no module.
//
// A descendant gives the main select (joining PESSOAS with its role table),
// declares the fields of TabelaPrincipal (AdicionarCamposPessoa) and may
// replace the write statements. Saving posts and applies, in order:
// dstEnderecos, TabelaPrincipal, TabelaDetalhe (the statement, empty here),
// dstImagem, dstPessoaImagem, dstPessoaEndereco, so that an address and an
// image exist before the rows that point to them.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/DadosMCadastro.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace ui {
struct TBitmap;
}

namespace quarv {

class TDMCidades;
struct TUsuario;

// "CHQ #000123" for a statement row's payment document ("CMP" numbers as
// they are); empty without a kind.
std::string DocumentoPR(const std::string& Tipo, const std::string& Numero);
// The document number a statement row's NUMDOC names: the leading digits of
// its first seven characters (0 when it does not start with one).
int NumeroDocumentoHistorico(const std::string& NumDoc);

// Default roles of a new person (bit set).
enum TPapelPessoa : uint8_t {
    ppCliente = 1,
    ppFornecedor = 2,
    ppCooperado = 4,
    ppTransportador = 16,
    ppFuncionario = 32,
    ppConvenio = 64,
};

// The condition (on the client role CL) that keeps a user who may not see
// the other sellers' clients to the people who are no clients and to the
// clients whose default seller is the user; empty for everyone else.
std::string CondicaoClientesVisiveis();

// The columns of PESSOAS, of the main address and its city, with their
// types, sizes and labels, as fields of a data set (unknown names raise).
void AdicionarCamposPessoa(db::TDataSet& DataSet, const std::vector<std::string>& Campos);

class TDMPessoas : public TDMCadastro {
public:
    explicit TDMPessoas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                        bool ModoInterno = false);
    ~TDMPessoas() override;

    db::TIBDataSet dstEnderecos;        // ENDERECOS rows of the person (written)
    db::TIBDataSet TabelaDetalhe;       // the person's statement (AbrirHistorico)
    db::TIBDataSet dstImagem;           // IMAGEM rows of the person's pictures (written)
    db::TIBDataSet dstPessoaImagem;     // PESSOAS_FOTOS with the picture (the screens' set)
    db::TIBDataSet dstPessoaEndereco;   // PESSOA_ENDERECO with the address (the screens' set)

    std::string FNomeCidade, FUF;       // city of the address being edited, as last looked up
    // The city read while this person is new or in edit (each read once).
    struct TCidadeLida {
        int Codigo = 0;
        std::string Nome, UF;
    } FCidadeLida;
    int FMaiorOrdem = 0;                // highest ORDEM of the person's addresses
    uint8_t FPapeisPadrao = ppCliente;
    bool FConverterCaixaAlta = true;    // "enderecos.converter_caixa_alta"
    TDMCidades* FDMCidades = nullptr;   // owned

    // ---- Hooks of the base ----
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    virtual void TabelaPrincipalAfterEdit(db::TDataSet& DataSet);
    virtual void ConfigurarMascarasTelefone();

    // ---- Operations ----
    void SetFormatoSaldo(db::TField& Campo, bool Ocultar, const std::string& Formato);
    // The balance shown or masked as the current user may see the financial
    // history (a master user or one with the right); run at creation and
    // after a login.
    void AplicarDireitoSaldo();
    void SetPapeisPadrao(uint8_t Papeis) { FPapeisPadrao = Papeis; }
    void EditarEnderecos();
    void AbrirEnderecos();
    void AbrirFotos();
    void EditarFoto();
    // The JPEG file as the photo (only while editing); larger than the
    // setting's limit, it is shrunk in memory first.
    void CarregarFoto(const std::string& Arquivo);
    // The same from the bytes of a JPEG.
    void CarregarFotoBytes(std::string Jpeg);
    // The webcam dialog; the captured picture becomes the photo.
    void CapturarFoto();
    void RemoverFoto();
    // Fills the address being edited from the postal-code service.
    void BuscarCEP(const std::string& CEP);
    void PesquisarCidadeEndereco();
    bool TemEnderecoPrincipal();
    bool EnderecoLocalizavel();
    void MostrarMapa();
    void TracarRota();
    void GetEmailsAdicionais(std::string& Emails);
    // Edits in progress in the address and photo sets are dropped too.
    void Desistir(bool Manter = false) override;

    // ---- The account statement (TabelaDetalhe) ----
    // The current person's whole statement with its running balance; a user
    // without the financial-history right needs a supervisor when asked.
    void AbrirHistorico(bool PedirAutorizacao);
    void ReabrirHistorico();
    // While editing, the stored balance into the record's SALDO.
    void AtualizarSaldo();
    // The balance at the end of a day (0: the stored current balance).
    rtl::Currency SaldoEm(rtl::TDateTime Data);
    // Typed entries, through the statement-entry register of the finance area.
    void NovoLancamentoFicha();
    void AlterarLancamentoFicha();
    void ExcluirLancamentoFicha();
    // The supervisor dialog: the authoriser's code when a supervisor with
    // the right (Suficiente) authorised, else 0.
    int SolicitarSupervisor(const std::string& Info, bool (*Suficiente)(const TUsuario&));

    // ---- Routines on people (the main connection unless given another) ----
    static std::string EmailsDestinatario(int Codigo, db::TIBDatabase* BancoDados = nullptr);
    static std::string ChavesPIXPessoa(int Codigo, db::TIBDatabase* BancoDados = nullptr);
    static std::string NomePessoa(int Codigo, db::TIBDatabase* BancoDados = nullptr);
    // True when the state registration may be used: only Rondônia's ("RO")
    // is asked to the state's taxpayer-status service; a query that fails is
    // logged and counts as enabled.
    static bool ConsultarIEHabilitada(const std::string& UF, const std::string& IE, std::string& Nome,
                                      std::string& Situacao, db::TIBDatabase* BancoDados = nullptr);

    // ---- Handlers ----
    void dstPessoaEnderecoNewRecord(db::TDataSet& DataSet);
    void dstPessoaEnderecoBeforePost(db::TDataSet& DataSet);
    void dstPessoaEnderecoAfterPost(db::TDataSet& DataSet);
    void dstPessoaEnderecoBeforeDelete(db::TDataSet& DataSet);
    void dstPessoaEnderecoAfterDelete(db::TDataSet& DataSet);
    void dstPessoaImagemNewRecord(db::TDataSet& DataSet);
    void dstPessoaImagemBeforePost(db::TDataSet& DataSet);
    void dstPessoaImagemBeforeDelete(db::TDataSet& DataSet);
    void CIDADEChange(db::TField& Campo);
    void NOME_CIDADEValidate(db::TField& Campo);
    void UFValidate(db::TField& Campo);
    void NOME_CIDADEChange(db::TField& Campo);

protected:
    // A role table's data set (or another set of the person's rows): its
    // select of the columns by :CODIGO, its write statements keyed by
    // Chaves, on the module's transaction and connection. The fields are
    // the descendant's.
    void DefinirPapel(db::TIBDataSet& DataSet, const std::string& Tabela, const std::vector<std::string>& Colunas,
                      const std::vector<std::string>& Chaves = {"CODIGO"});
    // Reopened for the current person unless already on it.
    void AbrirPapel(db::TIBDataSet& DataSet);
    // AbrirPapel, then a new row when there is none, else the row in edit.
    void EditarPapel(db::TIBDataSet& DataSet);
    std::vector<db::TIBDataSet*> FPapeis;
    // The person's code field of TabelaPrincipal.
    int codigoPessoa();
    // Whether the data set is in edit or insert.
    static bool editando(const db::TDataSet& DataSet);
    // Opens a set of the person's rows; a person being inserted has none
    // stored yet (its code is new), nor has an empty register, so the set
    // opens without a query.
    void abrirPara(db::TIBDataSet& DataSet, int Codigo);
    bool semLinhasGravadas() const;
    bool FEscrevendoCidade = false;
    // Scrolling reopens the person's addresses and photo. The read-only
    // look-ups working inside another operation (internal mode) leave them
    // closed until they are asked for.
    bool FAbrirDetalhesAoRolar = true;

private:
    void definirHistorico();
    void calcularSaldos();
};

}  // namespace quarv
