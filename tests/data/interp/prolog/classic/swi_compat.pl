% Loaded before each program when SWI-Prolog makes the expected answers:
% pow/2, an evaluable function of zavo's Prolog, is X ** Y there.
:- use_module(library(arithmetic)).
:- arithmetic_function(pow/2).
pow(X, Y, Z) :- Z is X ** Y.
