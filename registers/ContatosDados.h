#pragma once
// The people register ("Pessoas"): one person of PESSOAS with every role the
// person holds — client (with body measures, authorised buyers and rural
// property), supplier, cooperative member, carrier (vehicles and drivers),
// agreement partner (fees by instalments) and employee (who may be a user
// of the system, with groups) — and the person as cheque issuer with bank
// accounts and PIX keys.
//
// While the person is in edit every role data set holds a row (the stored
// one or a new one); at save the role flags of the main row decide which
// rows survive (AntesGravar). Changes an ordinary user may not make (editing
// or deleting a person, the client's default sale conditions, credit limit,
// situation and receivables option) ask for a supervisor, who is then
// written with the change log.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Currency.h"
#include "registers/PessoasDados.h"

namespace net {
class TConsultaCNPJ;
}
namespace ui {
class TComboBox;
}

namespace quarv {

class TDMBancos;
class TDMClassesCliente;
class TDMEquipesFuncionarios;
class TDMFuncionarios;
class TDMPaises;
class TDMPrazos;
class TDMPrecos;
struct TUsuario;

// One tab of the person's addresses.
struct TIndiceEndereco {
    int Posicao = 0;
    int Ordem = 0;
    std::string Caption;
};

// The client values last accepted, against which the guarded changes are
// compared.
struct TValoresCliente {
    int Prazo = 0, Funcionario = 0, Preco = 0, FormaPagamento = 0;
    std::string TipoComissao;
    double Comissao = 0;
    std::string Situacao = "P";
    rtl::Currency Limite;
    std::string NaoContaReceber = "N";
    std::string NomeFuncionario, DescricaoClasse, DescricaoPrazo, DescricaoPreco;
    std::string SiglaFormaPagamento, DescricaoFormaPagamento;
};

class TDMContatos : public TDMPessoas {
public:
    explicit TDMContatos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    ~TDMContatos() override;

    db::TIBDataSet dstClientes;
    db::TIBDataSet dstAnatomia;
    db::TIBDataSet dstAutorizados;
    db::TIBDataSet dstImovel;
    db::TIBDataSet dstEnderecoImovel;
    db::TIBDataSet dstFornecedores;
    db::TIBDataSet dstCooperados;
    db::TIBDataSet dstTransportadores;
    db::TIBDataSet dstVeiculosTransportador;
    db::TIBDataSet dstMotoristasTransportador;
    db::TIBDataSet dstConvenio;
    db::TIBDataSet dstConvenioTaxa;
    db::TIBDataSet dstFuncionario;
    db::TIBDataSet dstFuncionarioGrupo;
    db::TIBDataSet dstEmitentes;
    db::TIBDataSet dstContasEmitente;
    db::TIBDataSet dstChavesPIX;
    // The client's financial history (SP_HISTORICOCLI with the charges of
    // today) and the versions of the person's basic data, newest first.
    db::TIBDataSet QyHistorico;
    db::TIBDataSet qryHistoricoAlteracaoPessoa;

    // ---- State ----
    std::vector<TIndiceEndereco> FIndiceEnderecos;
    TValoresCliente FCliente;
    std::string FNomePais, FNomeEquipe, FNomeCidadeImovel, FUFImovel, FNomeBanco;
    int FMaiorItemPIX = 0;
    int FMaiorParcela = 0;
    std::string FSenhaNovoUsuario;   // the pending initial password (clear text, memory only)
    std::string FNovaSenha;          // the pending reset password
    std::string FEmailsAdicionais;   // read when first needed (editing or saving the person)
    bool FEmailsLidos = false;
    bool FSepararTelefoneFax = true;       // "pessoas.separar_telefone_fax"
    int FTamanhoMinimoObservacao = 0;      // "pessoas.tamanho_minimo_observacao_situacao"
    bool FOcultarInativos = false;         // inactive people (SITUACAO 1) left out of the select
    // The look-ups (owned).
    TDMClassesCliente* FDMClasses = nullptr;
    TDMPrazos* FDMPrazos = nullptr;
    TDMPrecos* FDMPrecos = nullptr;
    TDMFuncionarios* FDMFuncionarios = nullptr;
    TDMPaises* FDMPaises = nullptr;
    TDMEquipesFuncionarios* FDMEquipes = nullptr;
    TDMBancos* FDMBancos = nullptr;
    TDMCadastro* FDMFormaPagamento = nullptr;   // null while payment methods are not available

    // ---- Overrides ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "PESSOAS"; }
    void SetOcultarInativos(bool Valor) { FOcultarInativos = Valor; }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void Novo() override;
    void Desistir(bool Manter = false) override;
    void PostarDataSets() override;
    bool Excluir() override;
    void ConfigurarMascarasTelefone() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterEdit(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeDelete(db::TDataSet& DataSet);

    // ---- Role openers and edit operations ----
    void AbrirClientes();
    void AbrirAutorizados();
    void AbrirContasEmitente();
    void AbrirEmitentes();
    void AbrirChavesPIX();
    void AbrirFornecedores();
    void AbrirCooperados();
    void AbrirTransportadores();
    void AbrirConvenio();
    void AbrirFuncionario();
    void AbrirImovel();
    void AbrirEnderecoImovel();
    void AbrirAnatomia();
    void EditarClientes();
    void EditarEmitentes();
    void EditarFornecedores();
    void EditarCooperados();
    void EditarTransportadores();
    void EditarConvenio();
    void EditarFuncionario();
    void EditarImovel();
    void EditarEnderecoImovel();
    void EditarAnatomia();

    // ---- Operations ----
    // State registration of a company for its principal address's UF: a
    // warning box, or with Excecao an error.
    void ValidarIE(bool Excecao);
    bool CPFCNPJDuplicado();
    void CarregarIndiceEnderecos();
    void AdicionarEndereco(const std::string& Descricao);
    void RenomearEndereco(const std::string& Descricao);
    void RemoverEndereco();
    void SelecionarEndereco(int Posicao);
    // The distinct values of a column as the combo box's items (an empty
    // first item when asked). Tabela and Coluna are checked identifiers.
    void CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna,
                                  bool IncluirVazio);
    std::vector<std::string> ValoresDistintos(const std::string& Tabela, const std::string& Coluna);
    void EditarEmailsAdicionais();
    // The site in the browser: only an http or https address (one without a
    // scheme as http).
    void AbrirSite();
    // The messaging service's conversation for the person's mobile (or
    // phone) digits; the host is the setting "pessoas.whatsapp.url".
    void AbrirConversa();
    static std::string EnderecoConversa(const std::string& Host, const std::string& Celular,
                                        const std::string& Telefone);
    static std::string EnderecoSite(const std::string& URL);
    void PesquisarBanco();

    // Client rules.
    static std::string DescricaoSituacaoCliente(const std::string& Letra);
    void PesquisarTributacoes();
    void PesquisarClassesCliente();
    void PesquisarVendedor();
    void PesquisarFormaPagamento();
    void PesquisarPrazo();
    void PesquisarPreco();
    // Supervisor for a change of a person's field (AlterarPessoa >= 2).
    void AutorizarAlteracaoCampo(const db::TField& Campo, const std::string& NovoValor);

    // Employee rules.
    void GerarMatricula();
    void GerarNovaSenha(std::string& Destino);
    void RedefinirSenha();
    bool PertenceAoGrupo(char Grupo);
    void DefinirGrupo(char Grupo, bool Membro);
    // The group dialog; the rows are written with the person.
    void EditarGrupos();
    void PesquisarEquipe();
    // A password of 10 characters from the cryptographic generator.
    static std::string SortearSenha();

    // ---- Client history and change history ----
    void AbrirHistoricoCliente();
    void SetMostrarRecebimentos(bool Valor);
    bool MostrarRecebimentos() const { return FMostrarRecebimentos; }
    // Whole days, 0 without a paid receivable.
    int AtrasoMedioCliente();
    int QuantidadeVendasCliente();
    void AbrirHistoricoAlteracoes();
    // The change history window, behind its rights (a supervisor otherwise).
    void MostrarHistoricoAlteracoes();

    // ---- Imports and the company-number fill ----
    // A person from an issuing program's NF-e or CT-e client export: the
    // person of the same document updated, or a new one without client
    // role; its principal address, and its city created when unknown. The
    // result of the save (a failed save was shown and leaves the person in
    // edit); a file that cannot be read raises.
    bool ImportarXMLEmissor(const std::string& Arquivo);
    // People from the sheet "PESSOAS" of a workbook, class 2 for those on the
    // sheet "INADIMPLENTES"; the user picks the address rule. Always 0.
    int ImportarPlanilha(const std::string& Arquivo);
    // Whether the document cell is on the defaulters' sheet of the import.
    bool ConstaInadimplentes(const std::string& Documento) const;
    // A phone cell split at "/": TELEFONE, FAX, CELULAR and a fourth, as far
    // as the cell goes (a part with a "/" after it keeps only its digits).
    static std::vector<std::string> SepararTelefones(const std::string& Celula);
    // The head-office address of the import: its first 30 characters, the
    // rest as complement and the digits right after "Nº" as number.
    static std::string LogradouroSede(const std::string& Endereco, std::string& Complemento, std::string& Numero);
    // While editing, fills the company from the public look-up after the
    // user agrees to its warning.
    void ConsultarCNPJ(const std::string& CNPJ);
    net::TConsultaCNPJ& InfoCNPJ();


private:
    void definirHistoricos();
    void calcularHistoricoCliente(db::TDataSet& DataSet);
    bool FMostrarRecebimentos = false;
    bool FConcederDescontoAntecipado = false;
    // The shop's day the history was read on: what each title owes is of that day.
    rtl::TDateTime FDiaHistorico = 0;
    bool FCobrarComissaoCliente = true;
    void definirDataSets();
    void definirPrincipal();
    void definirCliente();
    void definirCamposCliente();
    void ligarBuscasCliente();
    void definirDetalhes();
    void definirPapeis();
    void definirVeiculosMotoristas();
    void definirAnatomia();
    void definirAutorizados();
    void definirImovel();
    void definirEmitentes();
    void definirChavesPIX();
    void definirFuncionario();
    void abrirPorParametro(db::TIBDataSet& DataSet, const std::string& Parametro, const rtl::Variant& Valor,
                           bool DaPessoa = false);
    // The person's own rows (the parameter is the person's code).
    void abrirDaPessoa(db::TIBDataSet& DataSet, const std::string& Parametro);
    void editar(db::TIBDataSet& DataSet);
    // Drops the row of a role: a new row is cancelled, a stored one deleted.
    static void descartar(db::TIBDataSet& DataSet);
    static bool temRegistro(const db::TIBDataSet& DataSet);
    // The role rows of the person in edit, and the row of a role switched on.
    void editarPapeis();
    void ligarPapel(const std::string& Papel);
    bool papelLigado(const char* Papel);
    void lembrarCliente();
    void lerEmailsAdicionais();
    void propagarCodigo(int Codigo);
    void guardaPadrao(const char* Rotulo, const std::string& De, const std::string& Para);
    void observacaoSituacao(const std::string& Letra);
    std::string campoTexto(const std::string& Nome);
    bool FNovoRegistro = false;
    std::vector<std::pair<std::string, std::string>> FConfiguracoesPessoa;   // written by AntesConfirmar
    bool FCriandoPessoa = false;                 // the new person's role flags being set
    struct {
        int Codigo = 0;
        std::string Nome, Nacionalidade;
        bool SemNacionalidade = true;
    } FPaisLido;                                 // the country last looked up
    struct {
        std::string Condicao;
        bool OcultarInativos = false;
        std::string Texto;
    } FSQLPrincipal;                             // the register statement, as last made
    std::pair<int, std::string> FClasseLida;     // the client class read for this person, with its description
    bool FDestruindo = false;
    bool FEscrevendoCliente = false;
    bool FEscrevendoSituacao = false;
    int FTributacoesExiste = -1;   // the tax rules' table on this connection (-1 unknown)
    std::unique_ptr<net::TConsultaCNPJ> FInfoCNPJ;
    std::set<std::string> FInadimplentes;   // document cells of the defaulters' sheet, while importing
};

}  // namespace quarv
