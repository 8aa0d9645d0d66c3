INSERT INTO T ([A], [B]) VALUES (N'x''y', 'a
GO') ;