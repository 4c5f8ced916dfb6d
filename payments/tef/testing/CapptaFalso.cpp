// A stand-in for the Cappta client library in tests: it exports the nine
// entry points the provider binds (built once without
// "ReimprimirUltimoCupom"). None is ever called.
extern "C" {
int AutenticarPdv() { return 0; }
int CancelarPagamento() { return 0; }
int ConfirmarPagamentos() { return 0; }
int DesfazerPagamentos() { return 0; }
int EnviarParametro() { return 0; }
int IniciarMultiCartoes() { return 0; }
int PagamentoDebito() { return 0; }
int ReimprimirCupom() { return 0; }
#ifndef QUARV_SEM_REIMPRIMIR
int ReimprimirUltimoCupom() { return 0; }
#endif
}
